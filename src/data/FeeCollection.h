#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <utility>

class Database;

// Who pays the fees. A child of the register is due to pay when it has a fee standard; it has
// paid in a period when a fee booking with a positive total is dated in it. A booking belongs to
// a child by its student number where the booking has one, otherwise by the child's name and
// class (as the fee desk writes them). The unpaid list and the year's collection rate both stand
// on these conditions, so that the two always agree.
namespace feecollection {

// A child of [学生档案] with a fee standard.
QString dueCondition();
// A booking of [幼儿收退费] that pays: a positive total.
QString payingCondition();
// The two ways a booking of [幼儿收退费] belongs to a child of [学生档案]: by number, and (for a
// booking without one) by name and class. Each is a join condition over both tables.
QStringList matchConditions();

// The children due to pay. Throws DbError.
int dueCount(Database& db);
QString dueCountSql();

// For each period (its first and last day, both included), how many of the children due to pay
// have paid in it: one statement for all periods. Periods must not overlap and be in order.
// Throws DbError.
QList<int> payingCounts(Database& db, const QList<std::pair<QDate, QDate>>& periods);
// Its statement and parameters: a row (the period's number from 0, the children) per period.
std::pair<QString, QVariantMap> payingCountsSql(const QList<std::pair<QDate, QDate>>& periods);

} // namespace feecollection
