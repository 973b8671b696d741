#pragma once

#include "accounts/ChartDrawing.h"
#include "accounts/YearSheets.h"

#include <QDate>

// The year at a glance: the charts of the figures of yearfigures, the same for the window, the
// printed page and the picture file (their tables are in YearSheets), drawn by a ChartDrawing.
namespace yearcharts {

// The income and expense of each month as bars and the balance at each month's end as a line.
Chart cashChart(const yearfigures::CashYear& c, const QDate& today);
// The fees of each month stacked item by item (the refunds below the axis), and the collection
// rate as a line.
Chart feeChart(const yearfigures::FeeYear& f, const QDate& today);
// The children per class, and per band of month age.
Chart classChart(const yearfigures::ChildrenCounts& c);
Chart ageChart(const yearfigures::ChildrenCounts& c);

} // namespace yearcharts
