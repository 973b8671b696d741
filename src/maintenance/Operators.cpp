#include "maintenance/Operators.h"

#include "core/PasswordHash.h"
#include "data/DMForm.h"
#include "data/OpLog.h"

namespace operators {

namespace {

const QString kFunction = QStringLiteral("操作权限");

// The functions granted to an operator as stored, in the catalogue's order.
QStringList grantedTo(DMForm& dm, const QString& name) {
    QStringList out;
    for (const auto& row : dm.mainADOC
                               .select(QStringLiteral("select [系统功能名称] from [工作人员操作权限] where "
                                                      "[操作人员]=:czry and [操作权限]=:yes"),
                                       {{QStringLiteral("czry"), name}, {QStringLiteral("yes"), true}})
                               .rows)
        out << row.value(0).toString();
    return out;
}

} // namespace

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
    oplog::append(dm, kFunction, QStringLiteral("增加"),
                  QStringLiteral("操作人员“%1”，所有权限未授予").arg(name));
    t.commit();
    catalogue.close();
}

void removeCurrent(DMForm& dm) {
    Dataset& list = dm.ADODS_gzry;
    if (!list.isOpen() || list.isEmpty()) return;
    const QString name = list.text(QStringLiteral("操作人员"));
    Transaction t(dm.mainADOC);
    const QStringList had = grantedTo(dm, name);
    dm.change(QStringLiteral("delete from [工作人员操作权限] where [操作人员]=:czry"),
              {{QStringLiteral("czry"), name}});
    list.remove();
    oplog::append(dm, kFunction, QStringLiteral("删除"),
                  QStringLiteral("操作人员“%1”及其权限（%2）")
                      .arg(name, had.isEmpty() ? QStringLiteral("未授予任何权限")
                                               : QStringLiteral("曾授予 ") + had.join(QStringLiteral("、"))));
    t.commit();
}

void saveRights(DMForm& dm) {
    Dataset& rights = dm.ADOQ_czqx;
    if (!rights.hasPendingUpdates()) return;
    const QString name = rights.param(QStringLiteral("czry")).toString();
    // What the ticks say now, in the rights' order, against what is stored.
    const QStringList had = grantedTo(dm, name);
    QStringList granted, withdrawn;
    const int function = rights.fieldIndex(QStringLiteral("系统功能名称"));
    const int right = rights.fieldIndex(QStringLiteral("操作权限"));
    for (int i = 0; i < rights.recordCount(); ++i) {
        const QString f = rights.value(i, function).toString();
        const QVariant v = rights.value(i, right);
        const bool ticked = v.isValid() && !v.isNull() && v.toBool();
        if (ticked && !had.contains(f)) granted << f;
        if (!ticked && had.contains(f)) withdrawn << f;
    }
    Transaction t(dm.mainADOC);
    if (!granted.isEmpty() || !withdrawn.isEmpty()) {
        QStringList parts;
        if (!granted.isEmpty()) parts << QStringLiteral("授予 ") + granted.join(QStringLiteral("、"));
        if (!withdrawn.isEmpty()) parts << QStringLiteral("收回 ") + withdrawn.join(QStringLiteral("、"));
        oplog::append(dm, kFunction, QStringLiteral("修改"),
                      QStringLiteral("操作人员“%1”：%2").arg(name, parts.join(QStringLiteral("；"))));
    }
    rights.applyUpdates();
    try {
        t.commit();
    } catch (const DbError&) {
        // The ticks were taken as written; what the database holds is shown again.
        rights.refresh();
        throw;
    }
}

QString selfDeletionRefusal() {
    return QStringLiteral("不能删除正在使用本系统的操作人员！");
}

} // namespace operators
