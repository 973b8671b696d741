#include "registers/StaffReport.h"

Report TjsdareportForm::QuickRep1() {
    Report r;
    r.paper = Report::Paper::A4Portrait;
    r.pageNumbers = false; // the list has no page footer
    r.title = QStringLiteral("教职工基本情况");
    // 190 mm between the margins of A4 portrait.
    r.columns = {
        {QStringLiteral("工号"), QStringLiteral("工号"), 20},
        {QStringLiteral("姓名"), QStringLiteral("姓名"), 22},
        {QStringLiteral("性别"), QStringLiteral("性别"), 13},
        {QStringLiteral("民族"), QStringLiteral("民族"), 19},
        {QStringLiteral("籍  贯"), QStringLiteral("籍贯"), 30},
        {QStringLiteral("政治面貌"), QStringLiteral("政治面貌"), 21},
        {QStringLiteral("部门名称"), QStringLiteral("部门"), 33},
        {QStringLiteral("职务"), QStringLiteral("职务"), 32},
    };
    for (ReportColumn& c : r.columns)
        c.format = ReportColumn::Format::Text;
    r.columns[2].align = Qt::AlignCenter;
    return r;
}
