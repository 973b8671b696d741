#include "ui/Permission.h"

#include "data/Catalogue.h"
#include "data/Rights.h"
#include "ui/AppContext.h"
#include "ui/Guard.h"

bool CheckPermission(AppContext& ctx, const QString& functionName) {
    bool allowed = false;
    if (!guarded(ctx.messages,
                 [&] { allowed = rights::allows(ctx.dm, ctx.session.operatorName(), functionName); }))
        return false;
    if (!allowed) {
        const catalogue::Function* f = catalogue::find(functionName);
        ctx.messages.forbidden(f ? f->refusal
                                 : QStringLiteral("对不起，你无权进行%1操作！").arg(functionName));
    }
    return allowed;
}
