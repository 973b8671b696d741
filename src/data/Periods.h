#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <utility>

// Figures of several periods (the months of a year) read in one statement: an expression that
// gives the number of the period a date column falls in, with the periods' days as parameters.
// The days are worked out here, in C++, so the statement needs no date functions of its engine.
namespace periods {

using Period = std::pair<QDate, QDate>; // first and last day, both included

// The twelve months of a year.
QList<Period> monthsOf(int year);

struct Buckets {
    // 0 for a date in the first period, 1 in the second, …; -1 before the first period when
    // asked for. Meant for the rows that meet within: other dates may get any number or NULL.
    QString expression;
    // The condition that reads only the days the periods need (through the column's index).
    QString within;
    // The periods' days, named :a0/:z0, :a1/:z1, …
    QVariantMap params;
};

// column: a date column as the statement names it ("[幼儿收退费].[日期]"). withEarlier: every day
// before the first period counts too, as period -1 (the balance brought forward).
Buckets buckets(const QString& column, const QList<Period>& periods, bool withEarlier = false);

} // namespace periods
