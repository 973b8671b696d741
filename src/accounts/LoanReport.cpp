/*
 * Lays out the printed loan list on the common money book report, with 金额 as its sum field and
 * five columns that fill 190 mm.
 */
#include "accounts/LoanReport.h"

#include "printing/BookReport.h"

Report TjddjreportForm::QuickRep1() {
    Report r = moneyBookReport(QStringLiteral("借贷登记信息"), QStringLiteral("金额"));
    r.columns = {
        textColumn(QStringLiteral("日期"), QStringLiteral("日期"), 26),
        textColumn(QStringLiteral("借贷类型"), QStringLiteral("借贷类型"), 22),
        amountColumn(QStringLiteral("金额"), QStringLiteral("金额"), 28),
        textColumn(QStringLiteral("相关人员"), QStringLiteral("相关人员"), 34),
        textColumn(QStringLiteral("备注信息"), QStringLiteral("备注"), 80),
    };
    // Index 1 is the type column, so this goes with the order above.
    r.columns[1].align = Qt::AlignCenter;
    return r;
}
