/*
 * Describes the printed commission report on top of the common money book layout, which is given
 * the paid amount as its money column.
 */
#include "accounts/CommissionReport.h"

#include "printing/BookReport.h"

Report TzfyjreportForm::QuickRep1() {
    Report r = moneyBookReport(QStringLiteral("支付佣金报表"), QStringLiteral("支付金额"));
    r.columns = {
        textColumn(QStringLiteral("日期"), QStringLiteral("日期"), 28),
        textColumn(QStringLiteral("介绍人姓名"), QStringLiteral("介绍人姓名"), 36),
        amountColumn(QStringLiteral("支付金额"), QStringLiteral("支付金额"), 30),
        textColumn(QStringLiteral("备注信息"), QStringLiteral("备注"), 96),
    };
    return r;
}
