#include "accounts/JournalReport.h"

Report TszrjzreportForm::QuickRep1(const QString& period) {
    Report r;
    r.paper = Report::Paper::A4Portrait;
    r.pageNumbers = false; // no page footer
    r.title = QStringLiteral("收支日记帐报表");
    r.leftHeader = period;
    // 190 mm between the margins of A4 portrait.
    r.columns = {
        {QStringLiteral("日期"), QStringLiteral("日期"), 24, Qt::AlignCenter, ReportColumn::Format::Date},
        {QStringLiteral("金额"), QStringLiteral("金额"), 26, Qt::AlignRight | Qt::AlignVCenter,
         ReportColumn::Format::Money},
        {QStringLiteral("相关教师"), QStringLiteral("相关教师"), 22},
        {QStringLiteral("相关幼儿"), QStringLiteral("相关幼儿"), 22},
        {QStringLiteral("相关介绍人"), QStringLiteral("相关介绍人"), 24},
        {QStringLiteral("备        注"), QStringLiteral("备注"), 72},
    };
    for (int c = 2; c < r.columns.size(); ++c)
        r.columns[c].format = ReportColumn::Format::Text;
    r.summaryCaption = QStringLiteral("金额合计：");
    r.sumField = QStringLiteral("金额");
    return r;
}
