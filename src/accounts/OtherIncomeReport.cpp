#include "accounts/OtherIncomeReport.h"

#include "printing/BookReport.h"

Report TqtszreportForm::QuickRep1() {
    Report r = moneyBookReport(QStringLiteral("其它收支报表"), QStringLiteral("金额"));
    r.columns = {
        textColumn(QStringLiteral("日期"), QStringLiteral("日期"), 26),
        textColumn(QStringLiteral("收支项目"), QStringLiteral("收支项目"), 40),
        textColumn(QStringLiteral("类型"), QStringLiteral("类型"), 16),
        amountColumn(QStringLiteral("金额"), QStringLiteral("金额"), 28),
        textColumn(QStringLiteral("备注信息"), QStringLiteral("备注"), 80),
    };
    r.columns[2].align = Qt::AlignCenter;
    return r;
}
