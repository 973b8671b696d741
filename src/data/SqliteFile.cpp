// The file engine's maintenance: the data file as a whole, made, copied, checked and compacted.
// Nothing here copies the data file with ordinary file calls while a connection holds it: closing
// any descriptor of it would drop the engine's locks.
#include "data/Sqlite.h"

#include "core/SafeFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace sqlite {

DamageCheck quickCheck(sqlite3* db, const QString& file) {
    sqlite3_stmt* st = nullptr;
    QStringList problems;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &st, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            problems << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    const int code = rc == SQLITE_DONE ? SQLITE_DONE : sqlite3_extended_errcode(db);
    const QString engine = rc == SQLITE_DONE ? problems.mid(0, 3).join(QStringLiteral("; "))
                                             : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    if (rc == SQLITE_DONE && problems == QStringList{QStringLiteral("ok")}) return {};
    const valueedge::Trouble trouble = troubleOf(code);
    const QString detail = QStringLiteral("\n\n（数据库引擎：%1）").arg(engine);
    // A check that could not read the file (another program held it, the disk failed) says why;
    // any other refusal while it read is damage, which the engine tells in more than one way.
    using T = valueedge::Trouble;
    if (rc != SQLITE_DONE && trouble == T::Busy)
        return {DamageCheck::Result::Busy,
                QStringLiteral("数据库文件“%1”正被其它程序使用，程序等了一会儿，还是没能检查它是否完好"
                               "（这并不说明文件有问题）。请等其它程序写完后再试。")
                        .arg(shown(file)) +
                    detail};
    if (rc != SQLITE_DONE && (trouble == T::Io || trouble == T::NoMemory || trouble == T::CantOpen))
        return {DamageCheck::Result::Unreadable,
                QStringLiteral("程序没能读完数据库文件“%1”，不能检查它是否完好：").arg(shown(file)) +
                    valueedge::operatorText(trouble, engine)};
    return {DamageCheck::Result::Damaged,
            QStringLiteral("数据库文件“%1”已损坏，继续使用会丢失或弄乱数据，程序不能打开它。\n\n"
                           "请用最近的备份恢复数据（系统维护 → 数据恢复），或请技术支持人员处理。")
                    .arg(shown(file)) +
                detail};
}

} // namespace sqlite

namespace sqlitefile {
namespace {

using namespace sqlite;

// While a long statement of a connection of our own runs, the work's progress hears from it now
// and then (the windows paint meanwhile); when the operator stops the work, the statement is
// interrupted. Only for our own connections: the shared one is never left to the event loop in
// the middle of a statement.
class Watch {
public:
    // told, when given, gives the share of the statement's work done so far (a file that grows).
    Watch(sqlite3* db, Progress& progress, std::function<void()> told = {})
        : db_(db), progress_(progress), told_(std::move(told)) {
        sqlite3_progress_handler(db_, 500, &Watch::call, this);
    }
    ~Watch() { sqlite3_progress_handler(db_, 0, nullptr, nullptr); }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // The statement failed because the work was stopped: Cancelled in place of the engine's error.
    void throwIfStopped() const {
        if (stopped_) throw Cancelled();
    }

private:
    static int call(void* self) {
        auto* w = static_cast<Watch*>(self);
        // Nothing may be thrown through the engine.
        try {
            if (w->told_) w->told_();
            if (w->progress_.cancelled()) w->stopped_ = true;
        } catch (...) {
            w->stopped_ = true;
        }
        return w->stopped_ ? 1 : 0;
    }
    sqlite3* db_;
    Progress& progress_;
    std::function<void()> told_;
    bool stopped_ = false;
};

// The bytes the calling thread has read from files so far (the kernel counts them per thread);
// -1 where it does not say.
qint64 bytesReadHere() {
    QFile f(QStringLiteral("/proc/thread-self/io"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

// The same for another thread of this process.
qint64 bytesReadBy(qint64 thread) {
    QFile f(QStringLiteral("/proc/self/task/%1/io").arg(thread));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

// Runs work on a connection of our own beside the calling thread, which meanwhile keeps asking
// the progress (the windows paint) and interrupts the connection when the operator stops it. For
// the engine's checks: one instruction reads the whole file and tells nothing until it is done;
// how far it has come is told from the bytes its thread has read, of about expectedBytes in all
// (0: not known). The engine hears an interruption only now and then in a check, so a stop may
// wait for its end. Without a progress to ask, the work runs here.
void beside(sqlite3* db, Progress& progress, const std::function<void()>& work, qint64 expectedBytes = 0) {
    if (!progress.watched()) {
        work();
        return;
    }
    progress.checkCancelled();
    std::atomic<qint64> thread{0}, base{-1};
    auto done = std::async(std::launch::async, [&] {
        base = bytesReadHere();
        thread = qint64(::gettid());
        work();
    });
    bool stopped = false;
    QElapsedTimer looked;
    looked.start();
    while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        if (expectedBytes > 0 && thread != 0 && base >= 0 && looked.elapsed() >= 100) {
            looked.restart();
            if (const qint64 read = bytesReadBy(thread); read >= 0)
                progress.share(qMin(read - base, expectedBytes * 99 / 100), expectedBytes);
        }
        if (!stopped && progress.cancelled()) {
            stopped = true;
            sqlite3_interrupt(db);
        }
    }
    if (!stopped) return done.get();
    try {
        done.get();
    } catch (...) {
    }
    throw Cancelled();
}

// What validateFile reads once the file has opened with the key: our id, the integrity check, the
// tables and their rows. Throws DbError when the engine refuses a read.
void examine(sqlite3* db, const QStringList& tables, FileCheck& check) {
    if (scalarInt(db, QStringLiteral("PRAGMA application_id")) != kApplicationId) {
        check.problem = QStringLiteral("不是本系统的数据文件");
        return;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
        failFile(db, sqlite3_extended_errcode(db));
    QStringList answers;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        answers << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) failFile(db, sqlite3_extended_errcode(db));
    if (answers != QStringList{QStringLiteral("ok")}) {
        check.problem = QStringLiteral("文件已损坏（%1）").arg(answers.value(0));
        return;
    }
    QStringList present;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &st, nullptr) !=
        SQLITE_OK)
        failFile(db, sqlite3_extended_errcode(db));
    while (sqlite3_step(st) == SQLITE_ROW)
        present << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    QStringList missing;
    for (const QString& t : tables)
        if (!present.contains(t)) missing << QStringLiteral("[%1]").arg(t);
    if (!missing.isEmpty()) {
        check.problem = QStringLiteral("文件缺少数据表 %1").arg(missing.join(QStringLiteral("、")));
        return;
    }
    check.rows = rowCounts(db, tables);
}

} // namespace

DamageCheck checkFile(const QString& path, const QString& key, Progress& progress) {
    OwnConnection c;
    try {
        c.db = openKeyed(path, key, SQLITE_OPEN_READONLY);
    } catch (const DbError& e) {
        return {DamageCheck::Result::Unreadable, e.message()};
    }
    DamageCheck found;
    // The quick check reads each page once.
    beside(
        c.db, progress, [&] { found = quickCheck(c.db, path); }, QFileInfo(path).size());
    progress.share(1, 1);
    return found;
}

void createFile(const QString& path, const QString& key, const QStringList& statements) {
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("数据库文件已存在，不能覆盖：%1").arg(QDir::toNativeSeparators(path)));
    const QString tmp = path + QStringLiteral(".new");
    QFile::remove(tmp);
    {
        // The file is the office's alone whatever the umask; the engine gives its journal the
        // same mode.
        const int fd =
            ::open(QFile::encodeName(tmp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 || ::fchmod(fd, 0600) != 0) {
            if (fd >= 0) ::close(fd);
            throw DbError(QStringLiteral("无法建立数据库文件：%1").arg(QDir::toNativeSeparators(tmp)));
        }
        ::close(fd);
    }
    sqlite3* db = openKeyed(tmp, key, SQLITE_OPEN_READWRITE);
    try {
        execRaw(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
        execRaw(db, QStringLiteral("PRAGMA application_id=%1; PRAGMA user_version=%2;")
                        .arg(kApplicationId)
                        .arg(kSchemaVersion)
                        .toUtf8()
                        .constData());
        execRaw(db, "BEGIN;");
        for (const QString& s : statements)
            execRaw(db, s.toUtf8().constData());
        execRaw(db, "COMMIT;");
    } catch (...) {
        sqlite3_close_v2(db);
        QFile::remove(tmp);
        throw;
    }
    sqlite3_close_v2(db);
    if (!safefile::replace(tmp, path).isEmpty())
        throw DbError(QStringLiteral("无法写入数据库文件：%1").arg(QDir::toNativeSeparators(path)));
}

QString journalOf(const QString& path) {
    return path + QStringLiteral("-journal");
}

bool removeFile(const QString& path) {
    for (const QString& f : {journalOf(path), path})
        if (QFileInfo::exists(f) || QFileInfo(f).isSymLink()) QFile::remove(f);
    return !QFileInfo::exists(path) && !QFileInfo::exists(journalOf(path));
}

void backup(sqlite3* db, const QString& path, Progress& progress) {
    // Our own write transaction may have pages in the file that are not committed yet.
    if (sqlite3_get_autocommit(db) == 0)
        throw DbError(QStringLiteral("数据正在保存，现在不能备份。请稍后再试。"));
    const QString tmp = path + QStringLiteral(".part");
    removeFile(tmp);
    if (const QString err = safefile::createEmptyPrivate(tmp); !err.isEmpty()) throw DbError(err);
    const int out = ::open(QFile::encodeName(tmp).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out < 0) {
        removeFile(tmp);
        throw DbError(QStringLiteral("无法写入备份文件（%1）").arg(QDir::toNativeSeparators(tmp)));
    }
    QString err;
    try {
        // While this connection reads, no writer can change the file: its bytes, as encrypted, are
        // the database at one moment. They are read through the engine's own handle of the file,
        // never through a descriptor of ours: closing that would drop the engine's locks.
        execFile(db, "BEGIN");
        try {
            scalarInt(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
            sqlite3_file* file = nullptr;
            if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
                !file->pMethods)
                throw DbError(QStringLiteral("无法读取数据库文件"));
            sqlite3_int64 size = 0;
            if (const int rc = file->pMethods->xFileSize(file, &size); rc != SQLITE_OK) failFile(db, rc);
            QByteArray buffer(1 << 20, Qt::Uninitialized);
            for (sqlite3_int64 at = 0; at < size && err.isEmpty();) {
                const int n = int(std::min<sqlite3_int64>(buffer.size(), size - at));
                if (const int rc = file->pMethods->xRead(file, buffer.data(), n, at); rc != SQLITE_OK)
                    failFile(db, rc);
                err = safefile::writeFully(out, buffer.constData(), n, tmp);
                at += n;
                // A megabyte at a time; the read transaction holds, so the file stays as it was.
                progress.share(at, size);
                progress.checkCancelled();
            }
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        execFile(db, "COMMIT");
        // Forced to disk after the read has ended: writers wait only for the copy in memory. On a
        // slow stick that takes a while, and it cannot be cut short.
        progress.allowCancel(false);
        if (err.isEmpty()) err = safefile::syncDescriptor(out, tmp);
    } catch (...) {
        ::close(out);
        removeFile(tmp);
        progress.allowCancel(true);
        throw;
    }
    if (::close(out) != 0 && err.isEmpty()) err = QStringLiteral("无法写入备份文件");
    if (err.isEmpty()) err = safefile::replace(tmp, path);
    progress.allowCancel(true);
    if (!err.isEmpty()) {
        removeFile(tmp);
        throw DbError(err);
    }
}

FileCheck validateFile(const QString& path, const QString& key, const QStringList& tables,
                       Progress& progress) {
    FileCheck check;
    const QFileInfo fi(path);
    if (fi.isDir()) {
        check.problem = QStringLiteral("“%1”是一个文件夹，不是数据文件").arg(QDir::toNativeSeparators(path));
        return check;
    }
    if (!fi.exists()) {
        check.problem = QStringLiteral("文件“%1”不存在").arg(QDir::toNativeSeparators(path));
        return check;
    }
    if (!fi.isReadable()) {
        check.problem = QStringLiteral("没有读取文件“%1”的权限").arg(QDir::toNativeSeparators(path));
        return check;
    }
    if (fi.size() == 0) {
        check.problem = QStringLiteral("文件是空的");
        return check;
    }
    OwnConnection c;
    try {
        c.db = openKeyed(path, key, SQLITE_OPEN_READONLY);
        // A wrong key, a plain file or no database at all fails on the first read.
        scalarInt(c.db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const DbError& e) {
        check.problem = e.message();
        return check;
    }
    try {
        // The integrity check reads the file about twice (the indexes against their tables), the
        // counts once more.
        beside(
            c.db, progress, [&] { examine(c.db, tables, check); }, fi.size() * 5 / 2);
        progress.share(1, 1);
    } catch (const DbError& e) {
        // The first page read with the key; a page further on did not (the engine says so in more
        // than one way), unless the file was held by another program or the disk could not be read.
        using T = valueedge::Trouble;
        const T t = troubleOf(e.code());
        check.problem =
            t == T::Busy || t == T::Io || t == T::NoMemory ? e.message() : QStringLiteral("文件已损坏");
    }
    return check;
}

QHash<QString, qint64> compactFile(const QString& source, const QString& key, const QString& target,
                                   const QStringList& tables, Progress& progress) {
    if (!removeFile(target))
        throw DbError(QStringLiteral("无法删除旧的压缩文件“%1”").arg(QDir::toNativeSeparators(target)));
    if (!QFileInfo::exists(source))
        throw DbError(QStringLiteral("找不到数据库文件：%1").arg(QDir::toNativeSeparators(source)));
    if (const QString err = safefile::createEmptyPrivate(target); !err.isEmpty()) throw DbError(err);
    QHash<QString, qint64> rows;
    qint64 used = 0;
    try {
        OwnConnection c;
        c.db = openKeyed(source, key, SQLITE_OPEN_READWRITE);
        // The first read rolls back what an interrupted write left in the journal.
        scalarInt(c.db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        execBound(c.db, "ATTACH DATABASE ?1 AS compact KEY ?2", {QFile::encodeName(target), key.toUtf8()});
        // Nobody else may hold the file while it is copied: another program's transaction shows here.
        execFile(c.db, "BEGIN EXCLUSIVE");
        rows = rowCounts(c.db, tables);
        const qint64 appId = scalarInt(c.db, QStringLiteral("PRAGMA main.application_id"));
        const qint64 version = scalarInt(c.db, QStringLiteral("PRAGMA main.user_version"));
        // How far the copy has come: the compact file grows towards the pages of the source in use.
        used = (scalarInt(c.db, QStringLiteral("PRAGMA main.page_count")) -
                scalarInt(c.db, QStringLiteral("PRAGMA main.freelist_count"))) *
               scalarInt(c.db, QStringLiteral("PRAGMA main.page_size"));
        QElapsedTimer sinceLooked;
        sinceLooked.start();
        progress.share(0, used);
        {
            Watch watch(c.db, progress, [&] {
                if (sinceLooked.elapsed() < 100) return;
                sinceLooked.restart();
                progress.share(qMin(QFileInfo(target).size(), used - 1), used);
            });
            try {
                execFile(c.db, "SELECT sqlcipher_export('compact')");
            } catch (const DbError&) {
                watch.throwIfStopped();
                throw;
            }
        }
        execFile(c.db, QStringLiteral("PRAGMA compact.application_id=%1; PRAGMA compact.user_version=%2;")
                           .arg(appId)
                           .arg(version)
                           .toUtf8()
                           .constData());
        execFile(c.db, "COMMIT");
        execFile(c.db, "DETACH DATABASE compact");
        sqlite3_close_v2(c.db);
        c.db = nullptr;
        if (const QString err = safefile::syncFile(target); !err.isEmpty()) throw DbError(err);
    } catch (...) {
        removeFile(target);
        throw;
    }
    progress.share(used, used);
    return rows;
}

void settle(const QString& path, const QString& key) {
    OwnConnection c;
    c.db = openKeyed(path, key, SQLITE_OPEN_READWRITE);
    scalarInt(c.db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

} // namespace sqlitefile
