#pragma once

#include <QString>
#include <QVariant>

// The text an operator reads for a value as the data layer gives it, the same in a grid, an export
// and a printed report: money with two decimals ("1200.00"), dates as yyyy-mm-dd, yes/no as 是/否,
// NULL as nothing.
QString valueText(const QVariant& value);
