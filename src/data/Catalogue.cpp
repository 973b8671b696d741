#include "data/Catalogue.h"

namespace catalogue {

const QList<Function>& functions() {
    static const QList<Function> table = [] {
        const struct {
            const char* category;
            const char* name;
            const char* refusal;
        } rows[] = {
            {"基本数据", "幼儿园设置", "对不起，你无权进行幼儿园设置！"},
            {"基本数据", "班级设置", "对不起，你无权进行班级设置！"},
            {"基本数据", "介绍人信息", "对不起，你无权进行介绍人信息操作！"},
            {"基本数据", "幼儿档案资料", "对不起，你无权进行幼儿档案资料管理！"},
            {"基本数据", "教工档案资料", "对不起，你无权进行教工档案资料管理！"},
            {"日常操作", "幼儿收退费", "对不起，你无权进行幼儿收退费管理！"},
            {"日常操作", "幼儿体检", "对不起，你无权进行幼儿体检管理！"},
            {"日常操作", "支付工资", "对不起，你无权进行支付工资管理！"},
            {"日常操作", "借贷登记", "对不起，你无权进行借贷登记管理！"},
            {"日常操作", "支付佣金", "对不起，你无权进行支付佣金管理！"},
            {"日常操作", "其它收支", "对不起，你无权进行其它收支管理！"},
            {"日常操作", "日常工作", "对不起，你无权进行日常工作管理！"},
            {"日常操作", "幼儿考勤", "对不起，你无权进行幼儿考勤管理！"},
            {"日常操作", "收支日记帐", "对不起，你无权进行收支日记帐管理！"},
            {"日常操作", "月结", "对不起，你无权进行月结操作！"},
            {"系统维护", "操作权限", "对不起，你无权进行操作权限设置！"},
            {"系统维护", "数据备份", "对不起，你无权进行数据备份操作！"},
            {"系统维护", "数据恢复", "对不起，你无权进行数据恢复操作！"},
            {"系统维护", "数据压缩", "对不起，你无权进行数据压缩操作！"},
            {"系统维护", "数据清理", "对不起，你无权进行数据清理操作！"},
            {"系统维护", "操作日志", "对不起，你无权查看操作日志！"},
        };
        QList<Function> out;
        for (const auto& r : rows)
            out.append(
                {QString::fromUtf8(r.category), QString::fromUtf8(r.name), QString::fromUtf8(r.refusal)});
        return out;
    }();
    return table;
}

const Function* find(const QString& name) {
    for (const Function& f : functions())
        if (f.name == name) return &f;
    return nullptr;
}

const QList<SharedRight>& sharedRights() {
    static const QList<SharedRight> table = {
        {QStringLiteral("日常操作"), QStringLiteral("收支统计图"), QStringLiteral("收支日记帐")},
    };
    return table;
}

const Function* rightFor(const QString& command) {
    if (const Function* f = find(command)) return f;
    for (const SharedRight& s : sharedRights())
        if (s.name == command) return find(s.right);
    return nullptr;
}

} // namespace catalogue
