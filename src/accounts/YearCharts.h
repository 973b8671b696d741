#pragma once

#include "data/YearFigures.h"
#include "printing/Report.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QStringList>
#include <memory>

class QChart;

// The year at a glance: the charts of the figures of yearfigures and the tables of their figures,
// the same for the window, the printed page and the picture file.
namespace yearcharts {

// A chart's figures as a table: its title and label (the period and the totals), and the texts of
// its lines, one per column.
struct Sheet {
    QString title;
    QString label;
    QList<ReportColumn> columns;
    QList<QStringList> rows;
};

// today: months that begin after it show no balance and no collection rate yet.
Sheet cashSheet(const yearfigures::CashYear& c, const QDate& today);
Sheet feeSheet(const yearfigures::FeeYear& f, const QDate& today);
Sheet childrenSheet(const yearfigures::ChildrenCounts& c, const QDate& today);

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

// The printed page of a chart: its title, label and print time, the picture made for the paper
// by picture(), and the figures below it on A4 landscape.
Report report(const Sheet& sheet, const QDate& today, std::function<QImage(const QSizeF&)> picture);

} // namespace yearcharts
