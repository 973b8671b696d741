#pragma once

#include "core/Money.h"
#include "data/Records.h"

#include <QDate>
#include <QStringList>

class DMForm;
class Dataset;

// One movement of money borrowed or lent; each stands alone, no balance is kept per person.
struct Loan {
    QDate date;
    QString type;
    Money amount;
    QString party, remark;

    static Loan fromRow(const Dataset& row);
};

namespace loans {

// "借入", "归还", "借出", "收回", in the order they are offered.
QStringList types();
// The type is required; the amount is not below zero (the type gives the direction).
Check check(const Loan& l);
// Writes the movement: a new row when key is 0, else that row (its key kept). Throws DbError.
qint64 store(DMForm& dm, const Loan& l, qint64 key);

// What each other party owes or is owed, from every movement dated up to :rq: 相关人员, the four
// types' sums, 借入未还 (借入 − 归还) and 借出未收 (借出 − 收回); only parties with something
// outstanding either way, by name.
QString balancesSql();

} // namespace loans
