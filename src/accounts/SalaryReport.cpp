#include "accounts/SalaryReport.h"

#include "printing/BookReport.h"

Report TjggzreportForm::QuickRep1() {
    Report r = moneyBookReport(QStringLiteral("教工工资报表"), QStringLiteral("合计金额"));
    // 190 mm between the margins of A4 portrait.
    r.columns = {
        textColumn(QStringLiteral("日期"), QStringLiteral("日期"), 24),
        amountColumn(QStringLiteral("金额"), QStringLiteral("合计金额"), 22),
        textColumn(QStringLiteral("工号"), QStringLiteral("工号"), 18),
        textColumn(QStringLiteral("姓名"), QStringLiteral("教工姓名"), 22),
        amountColumn(QStringLiteral("基本工资"), QStringLiteral("基本工资"), 22),
        amountColumn(QStringLiteral("补贴"), QStringLiteral("补贴"), 20),
        amountColumn(QStringLiteral("奖金"), QStringLiteral("奖金"), 20),
        amountColumn(QStringLiteral("其它"), QStringLiteral("其它"), 20),
        amountColumn(QStringLiteral("扣除"), QStringLiteral("扣除"), 20),
    };
    return r;
}
