#include "daily/AttendanceSheetReport.h"

#include "data/AttendanceBook.h"

#include <algorithm>

Report TkqybreportForm::QuickRep1(const QDate& month, const QString& label) {
    Report r;
    r.paper = Report::Paper::A4Landscape;
    r.title = caption();
    r.leftHeader = label;
    r.cellPt = 7.5;
    using F = ReportColumn::Format;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignCenter;
    r.columns = {{QStringLiteral("学号"), QStringLiteral("学号"), 16, left, F::Text},
                 {QStringLiteral("姓名"), QStringLiteral("姓名"), 18, left, F::Text}};
    const QStringList counts = attendance::monthSheetCountColumns();
    const double countsWidth = 9.0 * double(counts.size() - 1) + 14;
    const QStringList days = attendance::monthSheetDayColumns(month);
    // 267 mm between the margins of A4 landscape.
    const double day = std::min(8.0, (267.0 - 16 - 18 - countsWidth) / double(days.size()));
    for (const QString& d : days)
        r.columns.append({d, d, day, centre, F::Text});
    for (const QString& c : counts)
        r.columns.append({c, c, c == counts.last() ? 14.0 : 9.0, centre, F::Integer});
    return r;
}
