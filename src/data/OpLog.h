#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

class Clock;
class Database;
class DMForm;

// The operations log ([操作日志]): who booked, changed or deleted what, who signed in, who ran a
// backup, a restore, a compaction or a cleanup, and when. Rows are only ever added, each in the
// transaction of the change it tells of.
//
// Every row carries a check ([校验]): the SHA-256 (lower-case hex) of the previous row's check
// and the row's own fields, so a row changed, removed or put in behind the program's back breaks
// the chain there. What is hashed is, in this order, the previous row's check (empty for the
// first row), [编号] in decimal digits, [时间], [操作人员], [功能], [动作] and [内容], each as its
// UTF-8 bytes preceded by their number as four bytes, most significant first; no two rows
// serialise alike.
//
// The one row of [操作日志末条] holds the number and check of the last row. On a database server
// appending updates it first: that row lock makes a second computer wait until the first has
// committed, so both never chain onto the same row. On the file the write transaction holds the
// file's lock from its beginning, so the read of the last row is already its writer's alone. The
// row also lets the check find rows cut off the end.
//
// [时间] is a text yyyy-mm-dd hh:mm:ss of the run's clock: the stored form has no date-time type.
namespace oplog {

QString tableName();    // 操作日志
QString lastRowTable(); // 操作日志末条

// What one row tells.
struct Entry {
    QString function; // the function as the menus name it ("幼儿收退费", "数据备份", "系统登录")
    QString action; // "增加", "修改", "删除", "登录", "登录失败", "备份", "恢复", "压缩", "清理" …
    QString content; // what was written, in the operator's words (never a password)
};

// One stored row.
struct Row {
    qint64 number = 0;
    QString time;
    QString operatorName;
    QString function;
    QString action;
    QString content;
    QString check;
};

// Who signs the rows a run writes: the operator signed in (the session keeps it up to date;
// empty before anyone has signed in) and the run's clock (the system's time when none is set).
struct Signer {
    QString operatorName;
    const Clock* clock = nullptr;
    QDateTime now() const;
};

// The form of [时间]: yyyy-mm-dd hh:mm:ss.
QString timeText(const QDateTime& t);

// The bytes hashed for row after previousCheck, and their check.
QByteArray serialise(const QString& previousCheck, const Row& row);
QString checkOf(const QString& previousCheck, const Row& row);

// Adds one row, inside the running transaction or in one of its own. Returns its number. Throws
// DbError (the change it tells of must then not be kept either).
qint64 append(Database& db, const QString& operatorName, const QDateTime& time, const Entry& entry);
// The same, signed by the module's signer.
qint64 append(DMForm& dm, const Entry& entry);
qint64 append(DMForm& dm, const QString& function, const QString& action, const QString& content);

// What checking the chain found.
struct Verdict {
    enum class Fault {
        None,
        Changed,  // the row named does not fit: changed, or put in
        Missing,  // the row named is not there: removed
        NoLastRow // [操作日志末条] has lost its row
    };
    Fault fault = Fault::None;
    qint64 row = 0;  // the first row that does not fit (Changed, Missing)
    qint64 rows = 0; // rows read
    qint64 lastNumber = 0;
    QString lastCheck;
    bool whole() const { return fault == Fault::None; }
    // "完整", "第 n 条记录不符", "第 n 条记录缺失", "末条记录标记缺失".
    QString text() const;
};

// Reads the whole log in order and follows the chain. A database without the log (a file made
// before it) reads as whole and empty. Throws DbError when the log cannot be read.
Verdict verify(Database& db);

} // namespace oplog
