#include "maintenance/LogRow.h"

#include "data/DbError.h"
#include "data/OpLog.h"
#include "ui/AppContext.h"

namespace maintenancelog {

bool record(AppContext& ctx, const QString& function, const QString& action, const QString& content,
            bool tell) {
    try {
        oplog::append(ctx.dm, function, action, content);
        return true;
    } catch (const DbError& e) {
        if (tell)
            ctx.messages.warning(
                QStringLiteral("提示信息"),
                QStringLiteral("%1已经完成，但没能记入操作日志：%2").arg(function, e.message()));
        return false;
    }
}

} // namespace maintenancelog
