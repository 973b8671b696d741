#include "daily/ExaminationReport.h"

Report TyetjreportForm::QuickRep1() {
    Report r;
    r.paper = Report::Paper::A4Landscape;
    r.pageNumbers = false; // no page footer
    r.title = QStringLiteral("幼儿体检情况");
    using F = ReportColumn::Format;
    const Qt::Alignment centre = Qt::AlignCenter;
    // 267 mm between the margins of A4 landscape.
    r.columns = {
        {QStringLiteral("学号"), QStringLiteral("学号"), 15, Qt::AlignLeft | Qt::AlignVCenter, F::Text},
        {QStringLiteral("学生姓名"), QStringLiteral("学生姓名"), 18, Qt::AlignLeft | Qt::AlignVCenter,
         F::Text},
        {QStringLiteral("出生日期"), QStringLiteral("出生日期"), 22, centre, F::Date},
        {QStringLiteral("体检时间"), QStringLiteral("体检时间"), 22, centre, F::Date},
    };
    const struct {
        const char* name;
        double width;
    } rest[] = {{"身高", 11},     {"体重", 11},   {"左眼视力", 12}, {"右眼视力", 12}, {"牙齿数", 11},
                {"龋齿数", 11},   {"听力", 13.5}, {"心脏", 13.5},   {"腹部", 13.5},   {"肝功能", 13.5},
                {"血色素", 13.5}, {"肺部", 13.5}, {"胸透", 13.5},   {"淋巴结", 13.5}, {"扁桃体", 13.5}};
    for (const auto& c : rest)
        r.columns.append({QString::fromUtf8(c.name), QString::fromUtf8(c.name), c.width, centre, F::Text});
    return r;
}
