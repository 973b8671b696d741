#pragma once

#include "core/Money.h"
#include "data/Records.h"

#include <QDate>

class DMForm;
class Dataset;

// One commission paid to an introducer; the amount is entered by hand.
struct Commission {
    QDate date;
    QString introducer;
    Money amount;
    QString remark;

    static Commission fromRow(const Dataset& row);
};

namespace commissions {

// The introducer is required; the amount is not below zero.
Check check(const Commission& c);
// Writes the payment: a new row when key is 0, else that row (its key kept). Throws DbError.
qint64 store(DMForm& dm, const Commission& c, qint64 key);
// ADOQ_xgye opened on the children the introducer brought; a null name shows none. Throws DbError.
void showChildren(DMForm& dm, const QVariant& introducer);

} // namespace commissions
