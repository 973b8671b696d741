#include "printing/BookReport.h"

Report moneyBookReport(const QString& title, const QString& sumField) {
    Report r;
    r.paper = Report::Paper::A4Portrait;
    r.pageNumbers = false;
    r.title = title;
    r.summaryCaption = QStringLiteral("金额合计：");
    r.sumField = sumField;
    return r;
}

ReportColumn amountColumn(const QString& caption, const QString& field, double widthMm) {
    return {caption, field, widthMm, Qt::AlignRight | Qt::AlignVCenter, ReportColumn::Format::Money};
}

ReportColumn textColumn(const QString& caption, const QString& field, double widthMm) {
    return {caption, field, widthMm, Qt::AlignLeft | Qt::AlignVCenter, ReportColumn::Format::Auto};
}
