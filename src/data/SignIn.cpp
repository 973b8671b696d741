#include "data/SignIn.h"

#include "core/PasswordHash.h"
#include "data/DMForm.h"
#include "data/OpLog.h"
#include "data/Records.h"

#include <algorithm>

namespace signin {

namespace {

constexpr int kFreeTries = 5;
constexpr int kLongestWait = 30;

// The stored hash of the operator through ADOQ_findkey; nullopt when there is no such operator.
std::optional<QString> storedHash(DMForm& dm, const QString& operatorName) {
    const auto row = firstRow(dm.ADOQ_findkey, {{QStringLiteral("zyxm"), operatorName}});
    if (!row) return std::nullopt;
    const QVariant stored = row->value(QStringLiteral("操作密码"));
    return stored.isNull() ? QString() : stored.toString();
}

QString functionOf(Purpose purpose) {
    switch (purpose) {
    case Purpose::SignIn:
        return QStringLiteral("系统登录");
    case Purpose::Relogin:
        return QStringLiteral("重新登陆");
    case Purpose::PasswordChange:
        return QStringLiteral("更改密码");
    }
    return {};
}

// A failed try's row: who was tried (the name as chosen, whether or not it exists) and why.
void logFailure(DMForm& dm, const QString& operatorName, const QDateTime& now, Purpose purpose,
                const QString& why) {
    oplog::append(dm.mainADOC, operatorName, now, {functionOf(purpose), QStringLiteral("登录失败"), why});
}

struct Failures {
    int count = 0;
    qint64 last = 0; // seconds since 1970, UTC
};

Failures failuresOf(DMForm& dm, const QString& operatorName) {
    const QueryResult r = dm.mainADOC.select(
        QStringLiteral("select [失败次数],[失败时间] from [登录失败记录] where [操作人员]=:czry"),
        {{QStringLiteral("czry"), operatorName}});
    if (r.rows.isEmpty()) return {};
    return {r.rows[0].value(0).toInt(), r.rows[0].value(1).toLongLong()};
}

int left(const Failures& f, const QDateTime& now) {
    const int wait = waitAfter(f.count);
    if (wait == 0) return 0;
    const qint64 elapsed = now.toSecsSinceEpoch() - f.last;
    // A stamp further ahead than the wait comes from a clock set otherwise (another computer's):
    // it cannot be trusted to end, so it does not hold the operator back.
    if (elapsed < -wait) return 0;
    const qint64 rest = qint64(wait) - std::max<qint64>(elapsed, 0);
    return int(std::clamp<qint64>(rest, 0, wait));
}

// One more wrong password. The change and the insert of a first one run in one transaction, which
// holds the file against other writers: two computers failing at the same moment both count.
int countFailure(DMForm& dm, const QString& operatorName, const QDateTime& now, Purpose purpose) {
    const QVariantMap p = {{QStringLiteral("czry"), operatorName},
                           {QStringLiteral("sj"), now.toSecsSinceEpoch()}};
    Transaction t(dm.mainADOC);
    const int changed = dm.mainADOC.exec(
        QStringLiteral(
            "update [登录失败记录] set [失败次数]=[失败次数]+1, [失败时间]=:sj where [操作人员]=:czry"),
        p);
    if (changed == 0)
        dm.mainADOC.exec(
            QStringLiteral(
                "insert into [登录失败记录] ([操作人员],[失败次数],[失败时间]) values (:czry, 1, :sj)"),
            p);
    const int count = failuresOf(dm, operatorName).count;
    logFailure(dm, operatorName, now, purpose, QStringLiteral("密码不正确（连续第 %1 次）").arg(count));
    t.commit();
    return count;
}

} // namespace

int waitAfter(int failures) {
    if (failures <= kFreeTries) return 0;
    const int doublings = failures - kFreeTries - 1;
    return doublings >= 5 ? kLongestWait : qMin(kLongestWait, 1 << doublings);
}

Result check(DMForm& dm, const QString& operatorName, const QString& typed, const QDateTime& now,
             Purpose purpose) {
    const std::optional<QString> stored = storedHash(dm, operatorName);
    if (!stored) {
        logFailure(dm, operatorName, now, purpose, QStringLiteral("无此操作人员"));
        return {Outcome::NoSuchOperator, 0};
    }
    const Failures before = failuresOf(dm, operatorName);
    if (const int wait = left(before, now); wait > 0) {
        logFailure(dm, operatorName, now, purpose, QStringLiteral("尚需等待 %1 秒，密码未核对").arg(wait));
        return {Outcome::Waiting, wait};
    }
    if (password::verify(typed, *stored)) {
        if (before.count > 0)
            dm.mainADOC.exec(QStringLiteral("delete from [登录失败记录] where [操作人员]=:czry"),
                             {{QStringLiteral("czry"), operatorName}});
        return {Outcome::Passed, 0};
    }
    return {Outcome::WrongPassword, waitAfter(countFailure(dm, operatorName, now, purpose))};
}

void signedIn(DMForm& dm, const QString& operatorName, const QDateTime& now, Purpose purpose) {
    const QString& previous = dm.logSigner.operatorName;
    const QString content = purpose == Purpose::Relogin && !previous.isEmpty()
                                ? QStringLiteral("接替操作人员“%1”").arg(previous)
                                : QString();
    oplog::append(dm.mainADOC, operatorName, now, {functionOf(purpose), QStringLiteral("登录"), content});
}

void setPassword(DMForm& dm, const QString& operatorName, const QString& newPassword) {
    Transaction t(dm.mainADOC);
    dm.change(
        QStringLiteral("update [操作人员] set [操作密码]=:czmm where [操作人员]=:czry"),
        {{QStringLiteral("czmm"), password::hash(newPassword)}, {QStringLiteral("czry"), operatorName}});
    oplog::append(dm.mainADOC, operatorName, dm.logSigner.now(),
                  {functionOf(Purpose::PasswordChange), QStringLiteral("修改"),
                   QStringLiteral("操作人员“%1”的密码").arg(operatorName)});
    t.commit();
}

int waitLeft(DMForm& dm, const QString& operatorName, const QDateTime& now) {
    return left(failuresOf(dm, operatorName), now);
}

QStringList operators(DMForm& dm) {
    Dataset& ds = dm.ADODS_users;
    ds.close();
    ds.open();
    QStringList names;
    for (ds.first(); !ds.eof(); ds.next())
        names << ds.text(QStringLiteral("操作人员"));
    ds.close();
    return names;
}

bool exists(DMForm& dm, const QString& operatorName) {
    return storedHash(dm, operatorName).has_value();
}

} // namespace signin
