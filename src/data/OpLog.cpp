#include "data/OpLog.h"

#include "core/Clock.h"
#include "data/DMForm.h"
#include "data/Database.h"

#include <sodium.h>
#include <stdexcept>

namespace oplog {

QString tableName() {
    return QStringLiteral("操作日志");
}

QString lastRowTable() {
    return QStringLiteral("操作日志末条");
}

QDateTime Signer::now() const {
    return clock ? clock->now() : QDateTime::currentDateTime();
}

QString timeText(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

void addField(QByteArray& out, const QString& field) {
    const QByteArray utf8 = field.toUtf8();
    const quint32 n = quint32(utf8.size());
    out.append(char((n >> 24) & 0xff));
    out.append(char((n >> 16) & 0xff));
    out.append(char((n >> 8) & 0xff));
    out.append(char(n & 0xff));
    out.append(utf8);
}

} // namespace

QByteArray serialise(const QString& previousCheck, const Row& row) {
    QByteArray out;
    for (const QString& field : {previousCheck, QString::number(row.number), row.time, row.operatorName,
                                 row.function, row.action, row.content})
        addField(out, field);
    return out;
}

QString checkOf(const QString& previousCheck, const Row& row) {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialised");
    const QByteArray bytes = serialise(previousCheck, row);
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.constData()),
                       quint64(bytes.size()));
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest), crypto_hash_sha256_BYTES).toHex());
}

qint64 append(Database& db, const QString& operatorName, const QDateTime& time, const Entry& entry) {
    Transaction t(db);
    // A write transaction holds the file's write lock, or on a server the program's lock, from its
    // beginning: a second writer waits for the first to commit and then chains onto its row.
    // The number is past any row put in behind the program's back, so that its number never
    // blocks a booking; the chain still follows the last row the program wrote, so the check
    // names that row. One statement reads both.
    bool hasLastRow = false;
    qint64 last = 0, highest = 0;
    QString previous;
    {
        Statement head = db.prepare(
            QStringLiteral("select [编号],[校验],(select max([编号]) from [操作日志]) from [操作日志末条]"));
        hasLastRow = head.step();
        if (hasLastRow) {
            last = head.column(0).toLongLong();
            previous = head.column(1).toString();
            highest = head.column(2).toLongLong();
        }
    }
    if (!hasLastRow)
        highest = db.select(QStringLiteral("select max([编号]) from [操作日志]"))
                      .rows.value(0)
                      .value(0)
                      .toLongLong();
    Row r;
    r.number = qMax(last, highest) + 1;
    r.time = timeText(time);
    r.operatorName = operatorName;
    r.function = entry.function;
    r.action = entry.action;
    r.content = entry.content;
    r.check = checkOf(previous, r);
    const QVariantMap p = {{QStringLiteral("bh"), r.number},         {QStringLiteral("sj"), r.time},
                           {QStringLiteral("czry"), r.operatorName}, {QStringLiteral("gn"), r.function},
                           {QStringLiteral("dz"), r.action},         {QStringLiteral("nr"), r.content},
                           {QStringLiteral("jy"), r.check}};
    db.exec(QStringLiteral("insert into [操作日志] ([编号],[时间],[操作人员],[功能],[动作],[内容],[校验]) "
                           "values (:bh,:sj,:czry,:gn,:dz,:nr,:jy)"),
            p);
    const QVariantMap newHead = {{QStringLiteral("bh"), r.number}, {QStringLiteral("jy"), r.check}};
    if (hasLastRow)
        db.exec(QStringLiteral("update [操作日志末条] set [编号]=:bh,[校验]=:jy"), newHead);
    else
        db.exec(QStringLiteral("insert into [操作日志末条] ([编号],[校验]) values (:bh,:jy)"), newHead);
    t.commit();
    return r.number;
}

qint64 append(DMForm& dm, const Entry& entry) {
    return append(dm.mainADOC, dm.logSigner.operatorName, dm.logSigner.now(), entry);
}

qint64 append(DMForm& dm, const QString& function, const QString& action, const QString& content) {
    return append(dm, Entry{function, action, content});
}

QString Verdict::text() const {
    switch (fault) {
    case Fault::None:
        return QStringLiteral("完整");
    case Fault::Changed:
        return QStringLiteral("第 %1 条记录不符").arg(row);
    case Fault::Missing:
        return QStringLiteral("第 %1 条记录缺失").arg(row);
    case Fault::NoLastRow:
        return QStringLiteral("末条记录标记缺失");
    }
    return {};
}

Verdict verify(Database& db) {
    Verdict v;
    // A file made before the log, not opened by the program since.
    if (db.columnType(tableName(), QStringLiteral("校验")) == FieldType::Unknown) return v;
    auto fault = [&v](Verdict::Fault f, qint64 row) {
        if (v.fault != Verdict::Fault::None) return;
        v.fault = f;
        v.row = row;
    };
    Statement st = db.prepare(QStringLiteral("select [编号],[时间],[操作人员],[功能],[动作],[内容],[校验] "
                                             "from [操作日志] order by [编号]"));
    QString previous;
    qint64 expected = 1;
    while (st.step()) {
        ++v.rows;
        Row r;
        r.number = st.column(0).toLongLong();
        if (v.fault != Verdict::Fault::None) {
            v.lastNumber = r.number;
            v.lastCheck = st.column(6).toString();
            continue;
        }
        r.time = st.column(1).toString();
        r.operatorName = st.column(2).toString();
        r.function = st.column(3).toString();
        r.action = st.column(4).toString();
        r.content = st.column(5).toString();
        r.check = st.column(6).toString();
        // Numbers follow on without a gap: each is the last one's next, taken under the lock.
        if (r.number > expected)
            fault(Verdict::Fault::Missing, expected);
        else if (r.number < expected || checkOf(previous, r) != r.check)
            fault(Verdict::Fault::Changed, r.number);
        previous = r.check;
        expected = r.number + 1;
        v.lastNumber = r.number;
        v.lastCheck = r.check;
    }
    const QueryResult head = db.select(QStringLiteral("select [编号],[校验] from [操作日志末条]"));
    if (head.rows.isEmpty()) {
        if (v.rows > 0) fault(Verdict::Fault::NoLastRow, 0);
        return v;
    }
    const qint64 headNumber = head.rows[0].value(0).toLongLong();
    const QString headCheck = head.rows[0].value(1).toString();
    if (headNumber > v.lastNumber)
        fault(Verdict::Fault::Missing, v.lastNumber + 1); // rows cut off the end
    else if (headNumber < v.lastNumber)
        fault(Verdict::Fault::Changed, headNumber + 1); // rows put in after the last one written
    else if (headCheck != v.lastCheck)
        fault(Verdict::Fault::Changed, v.lastNumber);
    return v;
}

} // namespace oplog
