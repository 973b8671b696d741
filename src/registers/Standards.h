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

    static Standard fromRow(const Dataset& row, const QList<BookItem>& items);
};

namespace standards {

// The class name is required.
Check check(const SchoolClass& r);
qint64 store(DMForm& dm, const SchoolClass& r, qint64 key);

// The standard's name is required.
Check check(const Standard& r);
// Writes a standard into its table ([收费标准] or [工资标准]) with the items' columns.
qint64 store(DMForm& dm, const QString& table, const QList<BookItem>& items, const Standard& r, qint64 key);

} // namespace standards
