#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

// Who has not paid ("欠费名单"): the children of the register who have a fee standard and no fee
// booking with a positive total dated in a month. A booking belongs to a child by its student
// number where the booking has one, otherwise by the child's name and class (as the fee desk
// writes them). One statement answers it: the register against the month's bookings (read
// through their date index), an anti-join, ordered by class (as the class register lists them)
// and name.
namespace unpaid {

// The columns shown: 班级名称, 学号, 姓名, 收费标准, 应收金额 (the standard's ten items added; empty
// when the standard is no longer in the register), 父亲电话, 母亲电话.
// forClass: narrowed to the class given as :bjmc.
QString sql(bool forClass);
// The month's days (:rq1, :rq2) and the class (:bjmc, empty for every class).
QVariantMap params(const QDate& month, const QString& className = {});

} // namespace unpaid
