#pragma once

#include "accounts/YearSheets.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QStringList>
#include <memory>

class QChart;

// The year at a glance: the charts of the figures of yearfigures, the same for the window, the
// printed page and the picture file (their tables are in YearSheets).
namespace yearcharts {

// The income and expense of each month as bars and the balance at each month's end as a line.
std::unique_ptr<QChart> cashChart(const yearfigures::CashYear& c, const QDate& today);
// The fees of each month stacked item by item (the refunds below the axis), and the collection
// rate as a line.
std::unique_ptr<QChart> feeChart(const yearfigures::FeeYear& f, const QDate& today);
// The children per class, and per band of month age.
std::unique_ptr<QChart> classChart(const yearfigures::ChildrenCounts& c);
std::unique_ptr<QChart> ageChart(const yearfigures::ChildrenCounts& c);

// Charts side by side (each its share of the width) drawn into a picture sizeMm large at dpi,
// laid out as they would be on a screen of about 96 dots per inch, so that their type keeps its
// size on paper.
QImage render(const QList<QChart*>& charts, const QList<double>& shares, const QSizeF& sizeMm,
              double dpi = 300);

} // namespace yearcharts
