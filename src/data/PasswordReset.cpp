#include "data/PasswordReset.h"

#include "core/PasswordHash.h"
#include "data/Database.h"
#include "data/OpLog.h"
#include "data/Schema.h"

#include <QDateTime>

namespace passwordreset {
namespace {

const QString kFind = QStringLiteral("select count(*) from [操作人员] where [操作人员]=:czry");

void open(Database& db, const DataSource& source) {
    db.setSource(source);
    db.open();
}

QString noSuchOperator(const QString& name) {
    return QStringLiteral("没有名为“%1”的操作人员，密码没有更改。").arg(name);
}

} // namespace

QString terminalOperator() {
    return QStringLiteral("（终端）");
}

QString checkOperator(const QString& dataFile, const QString& key, const QString& name) {
    return checkOperator(datasource::file(dataFile, key), name);
}

QString reset(const QString& dataFile, const QString& key, const QString& name, const QString& newPassword) {
    return reset(datasource::file(dataFile, key), name, newPassword);
}

QString checkOperator(const DataSource& source, const QString& name) {
    try {
        Database db;
        open(db, source);
        const QueryResult r = db.select(kFind, {{QStringLiteral("czry"), name.trimmed()}});
        if (r.rows.value(0).value(0).toLongLong() == 0) return noSuchOperator(name.trimmed());
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

QString reset(const DataSource& source, const QString& name, const QString& newPassword) {
    const QString password = newPassword.trimmed();
    if (password.isEmpty()) return QStringLiteral("操作密码不能为空！");
    const QString who = name.trimmed();
    try {
        Database db;
        open(db, source);
        schema::upgrade(db);
        Transaction t(db);
        const int changed =
            db.exec(QStringLiteral("update [操作人员] set [操作密码]=:czmm where [操作人员]=:czry"),
                    {{QStringLiteral("czmm"), password::hash(password)}, {QStringLiteral("czry"), who}});
        if (changed == 0) return noSuchOperator(who);
        // The new password is tried at once, not after a wait the forgotten one earned.
        db.exec(QStringLiteral("delete from [登录失败记录] where [操作人员]=:czry"),
                {{QStringLiteral("czry"), who}});
        oplog::append(db, terminalOperator(), QDateTime::currentDateTime(),
                      {QStringLiteral("重设密码"), QStringLiteral("修改"),
                       QStringLiteral("操作人员“%1”的密码").arg(who)});
        t.commit();
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

} // namespace passwordreset
