#include "maintenance/Cleanup.h"

#include "data/DMForm.h"
#include "data/Records.h"

namespace cleanup {

QStringList tables() {
    return {QStringLiteral("学生档案"),   QStringLiteral("教师档案"), QStringLiteral("介绍人"),
            QStringLiteral("幼儿收退费"), QStringLiteral("学生体检"), QStringLiteral("教工工资"),
            QStringLiteral("借贷登记"),   QStringLiteral("支付佣金"), QStringLiteral("其它收支"),
            QStringLiteral("日常工作"),   QStringLiteral("幼儿考勤"), QStringLiteral("伙食费退费记录")};
}

void run(DMForm& dm) {
    for (const QString& t : tables())
        changeRows(dm, RowWrite::Kind::Delete, t, QStringLiteral("delete from [%1]").arg(t));
}

} // namespace cleanup
