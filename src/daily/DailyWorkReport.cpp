#include "daily/DailyWorkReport.h"

Report TrcgzreportForm::QuickRep1() {
    Report r;
    r.paper = Report::Paper::A4Portrait;
    r.pageNumbers = false; // no page footer
    r.title = QStringLiteral("日常工作安排");
    using F = ReportColumn::Format;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // 190 mm between the margins of A4 portrait.
    r.columns = {
        {QStringLiteral("日期"), QStringLiteral("日期"), 24, Qt::AlignCenter, F::Date},
        {QStringLiteral("工作主题"), QStringLiteral("工作主题"), 44, left, F::Text},
        {QStringLiteral("负责人"), QStringLiteral("负责人"), 20, left, F::Text},
        {QStringLiteral("联系电话"), QStringLiteral("联系电话"), 28, left, F::Text},
        {QStringLiteral("具体安排"), QStringLiteral("具体安排"), 74, left, F::Text},
    };
    return r;
}
