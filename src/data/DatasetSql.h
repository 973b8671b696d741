#pragma once

#include "data/Filter.h"

#include <QString>
#include <QVariantMap>

// How a dataset's statement is changed before it runs: the rows of a load filter read through the
// table's indexes.
namespace datasetsql {

// "select <list> from [T] [where ...] [order by ...]" with exactly one table: the table, the
// select list and the rest.
bool singleTable(const QString& sql, QString* table, QString* list, QString* rest);

// The filter as a where clause with its own parameters (added to params): text comparisons exact,
// contains a literal substring.
QString whereClause(const Filter& f, QVariantMap* params);

// rest (" where …", " order by …" or nothing) with the condition added to its where clause.
QString withCondition(const QString& rest, const QString& condition);

// Whether rest ends with "order by [C]", one column in its own order: the rest before it and C.
bool orderedByColumn(const QString& rest, QString* before, QString* column);

} // namespace datasetsql
