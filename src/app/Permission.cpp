#include "app/Permission.h"

#include "data/Schema.h"
#include "ui/AppContext.h"
#include "ui/Guard.h"

#include <QHash>

namespace {

const QList<QPair<QString, QString>>& refusals() {
    static const QList<QPair<QString, QString>> table = {
        {QStringLiteral("幼儿园设置"), QStringLiteral("对不起，你无权进行幼儿园设置！")},
        {QStringLiteral("班级设置"), QStringLiteral("对不起，你无权进行班级设置！")},
        {QStringLiteral("介绍人信息"), QStringLiteral("对不起，你无权进行介绍人信息操作！")},
        {QStringLiteral("幼儿档案资料"), QStringLiteral("对不起，你无权进行幼儿档案资料管理！")},
        {QStringLiteral("教工档案资料"), QStringLiteral("对不起，你无权进行教工档案资料管理！")},
        {QStringLiteral("幼儿收退费"), QStringLiteral("对不起，你无权进行幼儿收退费管理！")},
        {QStringLiteral("幼儿体检"), QStringLiteral("对不起，你无权进行幼儿体检管理！")},
        {QStringLiteral("支付工资"), QStringLiteral("对不起，你无权进行支付工资管理！")},
        {QStringLiteral("借贷登记"), QStringLiteral("对不起，你无权进行借贷登记管理！")},
        {QStringLiteral("支付佣金"), QStringLiteral("对不起，你无权进行支付佣金管理！")},
        {QStringLiteral("其它收支"), QStringLiteral("对不起，你无权进行其它收支管理！")},
        {QStringLiteral("日常工作"), QStringLiteral("对不起，你无权进行日常工作管理！")},
        {QStringLiteral("收支日记帐"), QStringLiteral("对不起，你无权进行收支日记帐管理！")},
        {QStringLiteral("操作权限"), QStringLiteral("对不起，你无权进行操作权限设置！")},
        {QStringLiteral("数据备份"), QStringLiteral("对不起，你无权进行数据备份操作！")},
        {QStringLiteral("数据恢复"), QStringLiteral("对不起，你无权进行数据恢复操作！")},
        {QStringLiteral("数据压缩"), QStringLiteral("对不起，你无权进行数据压缩操作！")},
        {QStringLiteral("数据清理"), QStringLiteral("对不起，你无权进行数据清理操作！")},
    };
    return table;
}

} // namespace

QString refusalMessage(const QString& functionName) {
    for (const auto& [name, text] : refusals())
        if (name == functionName) return text;
    return QStringLiteral("对不起，你无权进行%1操作！").arg(functionName);
}

QStringList gatedFunctions() {
    QStringList out;
    for (const auto& r : refusals())
        out << r.first;
    return out;
}

bool CheckPermission(AppContext& ctx, const QString& functionName) {
    if (ctx.signedInOperator == schema::superUserName()) return true;
    Dataset& q = ctx.dm.ADOQ_findgzqx;
    bool allowed = false;
    const bool ran = guarded(ctx.messages, [&] {
        q.close();
        q.setParam(QStringLiteral("czry"), ctx.signedInOperator);
        q.setParam(QStringLiteral("gnmc"), functionName);
        q.open();
        q.first();
        // The first row decides; no row, NULL and no all refuse.
        const QVariant right = q.field(QStringLiteral("操作权限"));
        allowed = !right.isNull() && right.toBool();
        q.close();
    });
    if (!ran) return false;
    if (!allowed) ctx.messages.forbidden(refusalMessage(functionName));
    return allowed;
}
