#pragma once

#include "core/Money.h"
#include "data/Records.h"

#include <QDate>
#include <QList>

class DMForm;

// One salary payment to a staff member. The standard is what the operator picked to fill the pay;
// it is required but not written.
struct SalaryPayment {
    QDate date;
    Money total; // written as total() of the items, whatever it held
    QString number, name;
    Money basic, allowance, bonus, other, deduction;
    QString remark;
    QString standard;
};

namespace salaries {

// What is paid: 基本工资 + 补贴 + 奖金 + 其它 − 扣除.
Money total(const SalaryPayment& p);
// The name and the standard are required; no amount is below zero.
Check check(const SalaryPayment& p);
// Writes a new payment, its total computed from the items. Returns the key. Throws DbError.
qint64 store(DMForm& dm, const SalaryPayment& p);

// The four pay items in their order (基本工资, 补贴, 奖金, 其它).
QList<Money> pay(const SalaryPayment& p);
void setPay(SalaryPayment& p, const QList<Money>& items);
// The staff number of the first staff member of that name, through ADOQ_jsgh; empty when none.
QString staffNumber(DMForm& dm, const QString& name);

} // namespace salaries
