#pragma once

#include "core/Money.h"
#include "data/Records.h"

#include <QDate>
#include <QStringList>

class DMForm;
class Dataset;

// One booking of other income or expense against an item; the item's type is copied with it and
// gives the direction, the amount carries no sign.
struct OtherBooking {
    QDate date;
    QString item, type;
    Money amount;
    QString remark;

    static OtherBooking fromRow(const Dataset& row);
};

// An item of other income or expense: its name and whether it is income or expense.
struct IncomeItem {
    QString name, type;
};

namespace otherincome {

// "收入", "支出".
QStringList types();

// The item and its type are required; the amount is not below zero.
Check check(const OtherBooking& b);
// Writes the booking: a new row when key is 0, else that row (its key kept). Throws DbError.
qint64 store(DMForm& dm, const OtherBooking& b, qint64 key);
// The type of the first item of that name, through ADOQ_szlx; empty when there is none.
QString itemType(DMForm& dm, const QString& item);

// The name and the type are required.
Check checkItem(const IncomeItem& i);
// Adds an item. Returns its key. Throws DbError.
qint64 addItem(DMForm& dm, const IncomeItem& i);

} // namespace otherincome
