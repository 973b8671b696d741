#include "ui/Permission.h"

#include "data/Catalogue.h"
#include "ui/AppContext.h"
#include "ui/Guard.h"

bool CheckPermission(AppContext& ctx, const QString& functionName) {
    if (ctx.session.isSuperUser()) return true;
    Dataset& q = ctx.dm.ADOQ_findgzqx;
    bool allowed = false;
    const bool ran = guarded(ctx.messages, [&] {
        q.close();
        q.setParam(QStringLiteral("czry"), ctx.session.operatorName());
        q.setParam(QStringLiteral("gnmc"), functionName);
        q.open();
        q.first();
        // The first row decides; no row, NULL and no all refuse.
        const QVariant right = q.field(QStringLiteral("操作权限"));
        allowed = !right.isNull() && right.toBool();
        q.close();
    });
    if (!ran) return false;
    if (!allowed) {
        const catalogue::Function* f = catalogue::find(functionName);
        ctx.messages.forbidden(f ? f->refusal
                                 : QStringLiteral("对不起，你无权进行%1操作！").arg(functionName));
    }
    return allowed;
}
