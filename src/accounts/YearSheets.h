#pragma once

#include "data/YearFigures.h"
#include "printing/Report.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QStringList>
#include <functional>

// The figures of the year's charts as tables, the same in the window and on the printed page.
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

// The printed page of a chart: its title, label and print time, the picture made for the paper
// by picture(), and the figures below it on A4 landscape.
Report report(const Sheet& sheet, const QDate& today, std::function<QImage(const QSizeF&)> picture);

// month 0 to 11: "1月" to "12月".
QString monthName(int month);
// A month that has begun by today: its balance and its collection are known.
bool begun(int year, int month, const QDate& today);
// A class as the charts and tables name it; children without one under "（未分班）".
QString className(const QString& name);

} // namespace yearcharts
