#include "registers/IntroducerReport.h"

Report TjsrreportForm::QuickRep1() {
    Report r;
    r.paper = Report::Paper::A4Portrait;
    r.pageNumbers = false; // the list has no page footer
    r.title = QStringLiteral("介绍人信息");
    // 190 mm between the margins of A4 portrait.
    r.columns = {
        {QStringLiteral("姓名"), QStringLiteral("姓名"), 26},
        {QStringLiteral("性别"), QStringLiteral("性别"), 14},
        {QStringLiteral("联系电话"), QStringLiteral("联系电话"), 34},
        {QStringLiteral("家庭住址"), QStringLiteral("家庭住址"), 60},
        {QStringLiteral("备        注"), QStringLiteral("备注"), 56},
    };
    for (ReportColumn& c : r.columns)
        c.format = ReportColumn::Format::Text;
    r.columns[1].align = Qt::AlignCenter;
    return r;
}
