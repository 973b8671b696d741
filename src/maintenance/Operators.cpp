#include "maintenance/Operators.h"

#include "core/PasswordHash.h"
#include "data/DMForm.h"

namespace operators {

NewOperatorCheck check(DMForm& dm, const NewOperator& op) {
    const QString nameColumn = QStringLiteral("操作人员"), passwordColumn = QStringLiteral("操作密码");
    const QString name = op.name.trimmed();
    const QString password = op.password.trimmed();
    if (name.isEmpty()) return {Refusal{nameColumn, QStringLiteral("操作人员不能为空！")}};
    if (password.isEmpty()) return {Refusal{passwordColumn, QStringLiteral("操作密码不能为空！")}};
    Dataset& q = dm.ADOQ_findsamery;
    q.close();
    q.setParam(QStringLiteral("zyxm"), name);
    q.open();
    const bool taken = q.recordCount() > 0;
    q.close();
    if (taken) return {Refusal{nameColumn, QStringLiteral("请输入不同的操作人员！")}, true};
    if (password != op.repeat.trimmed())
        return {Refusal{passwordColumn, QStringLiteral("两次密码不同,请重新输入！")}, false, true};
    return {};
}

void create(DMForm& dm, const NewOperator& op) {
    const QString name = op.name.trimmed();
    const QString hash = password::hash(op.password.trimmed());
    Dataset& catalogue = dm.ADODS_gzqx;
    catalogue.close();
    catalogue.open();
    Transaction t(dm.mainADOC);
    dm.change(QStringLiteral("insert into [操作人员]([操作人员],[操作密码]) values(:zyxm,:czmm)"),
              {{QStringLiteral("zyxm"), name}, {QStringLiteral("czmm"), hash}});
    Statement insert = dm.mainADOC.prepare(
        QStringLiteral("insert into [工作人员操作权限]([操作人员],[系统功能类别],[系统功能名称],[操作权限]) "
                       "values(:czry,:gnlb,:gnmc,:czqx)"));
    for (catalogue.first(); !catalogue.eof(); catalogue.next()) {
        insert.bind(QStringLiteral("czry"), name);
        insert.bind(QStringLiteral("gnlb"), catalogue.field(QStringLiteral("系统功能类别")));
        insert.bind(QStringLiteral("gnmc"), catalogue.field(QStringLiteral("系统功能名称")));
        insert.bind(QStringLiteral("czqx"), false);
        insert.execute();
    }
    t.commit();
    catalogue.close();
}

void removeCurrent(DMForm& dm) {
    Dataset& list = dm.ADODS_gzry;
    if (!list.isOpen() || list.isEmpty()) return;
    const QString name = list.text(QStringLiteral("操作人员"));
    Transaction t(dm.mainADOC);
    dm.change(QStringLiteral("delete from [工作人员操作权限] where [操作人员]=:czry"),
              {{QStringLiteral("czry"), name}});
    list.remove();
    t.commit();
}

QString selfDeletionRefusal() {
    return QStringLiteral("不能删除正在使用本系统的操作人员！");
}

} // namespace operators
