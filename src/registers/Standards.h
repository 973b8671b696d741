#pragma once

#include "core/Money.h"
#include "data/BookItems.h"
#include "data/Records.h"

#include <QList>

class DMForm;
class Dataset;

// A class of the class register.
struct SchoolClass {
    QString name, teacher, description;

    static SchoolClass fromRow(const Dataset& row);
};

// A named set of amounts, one per item: a fee standard (the ten fee items) or a salary standard
// (the four pay items).
struct Standard {
    QString name;
    QList<Money> amounts;
};

// The two registers of standards.
enum class StandardKind {
    Fee,   // [收费标准], bookitems::feeItems()
    Salary // [工资标准], bookitems::payItems()
};

namespace standards {

// The class name is required.
Check check(const SchoolClass& r);
qint64 store(DMForm& dm, const SchoolClass& r, qint64 key);

// The items of a kind of standard.
const QList<BookItem>& items(StandardKind kind);
Standard read(StandardKind kind, const Dataset& row);
// The standard's name is required.
Check check(const Standard& r);
// Writes a standard into its kind's table with the items' columns.
qint64 store(DMForm& dm, StandardKind kind, const Standard& r, qint64 key);

} // namespace standards
