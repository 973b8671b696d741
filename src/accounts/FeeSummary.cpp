/*
 * Builds the summary report of the bookings and adds up its closing note. The columns, their sums
 * and the note all walk bookitems::feeItems(), so a changed item list reaches the three together.
 * QuickRep1 reads the rows only for the note; the table is described by column names.
 */
#include "accounts/FeeSummary.h"

#include "core/Money.h"
#include "data/BookItems.h"
#include "data/Dataset.h"

QString TyestfhzreportForm::feesAndRefunds(const Dataset& rows) {
    Money fees, refunds;
    QList<int> items;
    // The positions are looked up once, ahead of the loop over the rows; a column that is absent
    // gives a negative index and is skipped below.
    for (const BookItem& item : bookitems::feeItems())
        items << rows.fieldIndex(item.column);
    const int refund = rows.fieldIndex(QStringLiteral("退费"));
    // A closed dataset counts as no rows, so both sums stay zero.
    const int n = rows.isOpen() ? rows.recordCount() : 0;
    for (int row = 0; row < n; ++row) {
        // Refunds are kept apart and not subtracted: items of 100 and 50 with a refund of 30 add
        // 150 to the fees and 30 to the refunds.
        for (int c : items)
            if (c >= 0) fees += rows.value(row, c).value<Money>();
        if (refund >= 0) refunds += rows.value(row, refund).value<Money>();
    }
    return QStringLiteral("收费合计：%1    退费合计：%2").arg(fees.toString(), refunds.toString());
}

Report TyestfhzreportForm::QuickRep1(const Dataset& rows) {
    using F = ReportColumn::Format;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    Report r;
    r.paper = Report::Paper::A4Portrait;
    r.pageNumbers = false; // the report has no page footer
    r.title = QStringLiteral("幼儿收费退费报表");
    // Fifteen columns across A4 portrait in 7.5 pt type; the widths are shares: the engine widens a
    // column to its widest date, student number or amount.
    r.cellPt = 7.5;
    r.rowHeightMm = 5.5;
    r.columns = {
        {QStringLiteral("日期"), QStringLiteral("日期"), 15.8, Qt::AlignCenter, F::Date},
        {QStringLiteral("金额"), QStringLiteral("合计金额"), 14, right, F::Money},
        {QStringLiteral("学号"), QStringLiteral("学号"), 15.4, left, F::Text},
        {QStringLiteral("姓名"), QStringLiteral("学生姓名"), 11.6, left, F::Text},
    };
    for (const BookItem& item : bookitems::feeItems())
        r.columns.append({item.shortCaption, item.column, item.reportMm, right, F::Money});
    r.columns.append({QStringLiteral("退费"), QStringLiteral("退费"), 10.4, right, F::Money});
    r.summaryCaption = QStringLiteral("合计金额：");
    r.sumField = QStringLiteral("合计金额");
    // These sums are named by data column, not by the short caption printed above them.
    for (const BookItem& item : bookitems::feeItems())
        r.moreSums << item.column;
    r.moreSums << QStringLiteral("退费");
    r.note = feesAndRefunds(rows);
    return r;
}
