#include "maintenance/Cleanup.h"

#include "data/ClosedMonths.h"
#include "data/DMForm.h"
#include "data/Records.h"

namespace cleanup {

QStringList tables() {
    return {QStringLiteral("月结"),     QStringLiteral("学生档案"),      QStringLiteral("教师档案"),
            QStringLiteral("介绍人"),   QStringLiteral("幼儿收退费"),    QStringLiteral("收据编号"),
            QStringLiteral("学生体检"), QStringLiteral("教工工资"),      QStringLiteral("借贷登记"),
            QStringLiteral("支付佣金"), QStringLiteral("其它收支"),      QStringLiteral("日常工作"),
            QStringLiteral("幼儿考勤"), QStringLiteral("伙食费退费记录")};
}

QString closedMonthsNote(DMForm& dm) {
    const QDate last = closedmonths::lastClosed(dm.mainADOC);
    return last.isValid() ? QStringLiteral("已月结至 %1").arg(closedmonths::monthText(last)) : QString();
}

void run(DMForm& dm, Progress& progress) {
    // Each table in a transaction of its own, with its row in the log: a cleanup stopped halfway
    // tells what it emptied. The log itself is never emptied.
    const QStringList all = tables();
    int emptied = 0;
    progress.share(emptied, all.size());
    for (const QString& t : all) {
        changeRows(dm, RowWrite::Kind::Delete, t, QStringLiteral("delete from [%1]").arg(t), {},
                   {QStringLiteral("清空") + t, QStringLiteral("数据清理"), QStringLiteral("清理"), true});
        progress.share(++emptied, all.size());
    }
}

} // namespace cleanup
