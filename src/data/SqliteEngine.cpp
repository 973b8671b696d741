// The file engine: one SQLCipher connection to the encrypted data file, and its statements.
#include "data/Engine.h"
#include "data/Sqlite.h"

#include "core/Dates.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <unistd.h>

namespace sqlite {

using valueedge::Trouble;

Trouble troubleOf(int code) {
    switch (code & 0xff) {
    case SQLITE_FULL:
        return Trouble::DiskFull;
    case SQLITE_READONLY:
        return Trouble::ReadOnly;
    case SQLITE_CORRUPT:
        return Trouble::Damaged;
    case SQLITE_NOTADB:
        return Trouble::NotADatabase;
    case SQLITE_IOERR:
        return Trouble::Io;
    case SQLITE_CANTOPEN:
        return Trouble::CantOpen;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Trouble::Busy;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Trouble::Permission;
    case SQLITE_NOMEM:
        return Trouble::NoMemory;
    default:
        return Trouble::Other;
    }
}

void failWork(sqlite3* db, int code) {
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    const int rc = code >= 0 ? code : (db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM);
    // An authoriser's refusal is a statement's, told as the engine says it.
    const Trouble t = (rc & 0xff) == SQLITE_AUTH ? Trouble::Other : troubleOf(rc);
    valueedge::refuse(t, rc & 0xff, text);
}

void failFile(sqlite3* db, int rc) {
    const QString engine = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    const Trouble t = troubleOf(rc);
    const QString reason = valueedge::fileReason(t, db ? engine : QStringLiteral("out of memory"));
    if (t == Trouble::Busy) throw DbBusyError(reason, rc & 0xff, engine);
    throw DbError(reason, rc & 0xff, engine);
}

namespace {

// Another program writing the file holds it for a moment: every connection asks again, often, for
// as long as a write waits, so that it finds the moments between that program's writes.
constexpr int kWaitMs = 5000;

int waitForOthers(void*, int attempt) {
    // 1, 2, 4 and 8 ms, then every 10 ms.
    const int waited = attempt < 4 ? (1 << attempt) - 1 : 15 + (attempt - 4) * 10;
    if (waited >= kWaitMs) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(attempt < 4 ? 1 << attempt : 10));
    return 1;
}

} // namespace

sqlite3* openKeyed(const QString& path, const QString& key, int flags) {
    sqlite3* db = nullptr;
    const QByteArray p = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(p.constData(), &db, flags, nullptr);
    // Before anything is read: the first read (of the key's page) waits like any other.
    if (db) sqlite3_busy_handler(db, &waitForOthers, nullptr);
    if (rc != SQLITE_OK) {
        try {
            failWork(db, rc);
        } catch (...) {
            sqlite3_close_v2(db);
            throw;
        }
    }
    const QByteArray k = key.toUtf8();
    if (sqlite3_key(db, k.constData(), int(k.size())) != SQLITE_OK) {
        try {
            failWork(db);
        } catch (...) {
            sqlite3_close_v2(db);
            throw;
        }
    }
    return db;
}

void execRaw(sqlite3* db, const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        sqlite3_free(err);
        failWork(db, sqlite3_extended_errcode(db) ? sqlite3_extended_errcode(db) : rc);
    }
}

void execFile(sqlite3* db, const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) failFile(db, sqlite3_extended_errcode(db));
}

void execBound(sqlite3* db, const char* sql, const QList<QByteArray>& params) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) failFile(db, rc);
    for (int i = 0; i < params.size(); ++i)
        sqlite3_bind_text(st, i + 1, params[i].constData(), int(params[i].size()), SQLITE_TRANSIENT);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) failFile(db, sqlite3_extended_errcode(db));
}

qint64 scalarInt(sqlite3* db, const QString& sql) {
    sqlite3_stmt* st = nullptr;
    const QByteArray s = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db, s.constData(), int(s.size()), &st, nullptr);
    if (rc != SQLITE_OK) failFile(db, rc);
    rc = sqlite3_step(st);
    const qint64 v = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) failFile(db, sqlite3_extended_errcode(db));
    return v;
}

QHash<QString, qint64> rowCounts(sqlite3* db, const QStringList& tables) {
    QHash<QString, qint64> out;
    for (const QString& t : tables) {
        QString quoted = t;
        quoted.replace(QLatin1Char(']'), QLatin1String("]]"));
        out.insert(t, scalarInt(db, QStringLiteral("SELECT count(*) FROM [%1]").arg(quoted)));
    }
    return out;
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace sqlite

namespace {

using namespace sqlite;

QDate dateArgument(sqlite3_value* v) {
    if (sqlite3_value_type(v) != SQLITE_TEXT) return {};
    return dates::fromText(
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
}

// month_age(birth, day): the month age of a birth date on a day (both yyyy-mm-dd), NULL when either
// is no date. The rule of dates::monthAge, so that one statement over a whole table gives what the
// record editor computes for one child. The day is usually the same for every row: read once.
void monthAgeFunction(sqlite3_context* c, int, sqlite3_value** args) {
    const auto* known = static_cast<const QDate*>(sqlite3_get_auxdata(c, 1));
    const QDate day = known ? *known : dateArgument(args[1]);
    const QDate born = dateArgument(args[0]);
    if (born.isValid() && day.isValid())
        sqlite3_result_int(c, dates::monthAge(born, day));
    else
        sqlite3_result_null(c);
    // Last: the engine may discard the kept day at once.
    if (!known) sqlite3_set_auxdata(c, 1, new QDate(day), [](void* p) { delete static_cast<QDate*>(p); });
}

// Whether this process may write the file or create files in the folder (a read-only mount, a
// file or folder without write permission); asked of the system, so it holds for any user.
bool writable(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// The statements a connection has run before, kept compiled and reset for their next run: a
// booking runs the same dozen statements each time, and compiling them again cost more than
// running them. A statement is here only while nobody holds it; one asked for while its kept copy
// is in use is compiled anew, and of two copies given back one is kept. The engine compiles a kept
// statement again by itself when the tables it names have changed.
class StatementCache {
public:
    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache() { clear(); }

    sqlite3_stmt* take(const QByteArray& sql) {
        const auto it = idle_.constFind(sql);
        if (it == idle_.constEnd()) return nullptr;
        sqlite3_stmt* st = it.value();
        idle_.erase(it);
        return st;
    }
    void giveBack(const QByteArray& sql, sqlite3_stmt* st) {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (idle_.contains(sql)) {
            sqlite3_finalize(st);
            return;
        }
        if (idle_.size() >= kKept) {
            sqlite3_finalize(idle_.begin().value());
            idle_.erase(idle_.begin());
        }
        idle_.insert(sql, st);
    }
    void clear() {
        for (sqlite3_stmt* st : std::as_const(idle_))
            sqlite3_finalize(st);
        idle_.clear();
    }

private:
    static constexpr qsizetype kKept = 48;
    QHash<QByteArray, sqlite3_stmt*> idle_;
};

class SqlitePrepared final : public engine::Prepared {
public:
    explicit SqlitePrepared(sqlite3_stmt* st) : st_(st) {}
    // A statement of the cache goes back to it when done with, or is finalised once the
    // connection (and its cache) has gone.
    SqlitePrepared(sqlite3_stmt* st, std::weak_ptr<StatementCache> cache, QByteArray sql)
        : st_(st), cache_(std::move(cache)), sql_(std::move(sql)) {}
    ~SqlitePrepared() override {
        if (const auto cache = cache_.lock())
            cache->giveBack(sql_, st_);
        else
            sqlite3_finalize(st_);
    }

    int parameterCount() const override { return sqlite3_bind_parameter_count(st_); }
    QByteArray parameterName(int index) const override {
        return QByteArray(sqlite3_bind_parameter_name(st_, index));
    }
    int parameterIndex(const QByteArray& name) const override {
        return sqlite3_bind_parameter_index(st_, name.constData());
    }
    void bind(int index, const QVariant& value) override { bindValue(st_, index, value); }
    void clearBindings() override { sqlite3_clear_bindings(st_); }

    bool step() override {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // The connection stays valid while a statement of it lives, even past its close.
        try {
            failWork(sqlite3_db_handle(st_));
        } catch (...) {
            sqlite3_reset(st_);
            throw;
        }
    }
    void reset() override { sqlite3_reset(st_); }
    int changes() const override { return sqlite3_changes(sqlite3_db_handle(st_)); }

    int columnCount() const override { return sqlite3_column_count(st_); }
    QString columnName(int i) const override { return QString::fromUtf8(sqlite3_column_name(st_, i)); }
    FieldType declaredType(int i) const override {
        const char* declared = sqlite3_column_decltype(st_, i);
        return declared ? fieldTypeFromDeclared(QString::fromUtf8(declared)) : FieldType::Unknown;
    }
    QVariant read(int i, FieldType type) const override { return readValue(st_, i, type); }
    void readRow(RowStore& rows, int row, int first) const override {
        for (int i = first, n = sqlite3_column_count(st_); i < n; ++i)
            readStored(st_, rows, row, i - first, i);
    }

private:
    sqlite3_stmt* st_;
    std::weak_ptr<StatementCache> cache_;
    QByteArray sql_;
};

class SqliteConnection final : public engine::Connection {
public:
    SqliteConnection(sqlite3* db, QString file, QString key)
        : db_(db), file_(std::move(file)), key_(std::move(key)) {}
    ~SqliteConnection() override {
        cache_.reset();
        sqlite3_close_v2(db_);
    }

    std::unique_ptr<engine::Prepared> prepare(const QString& sql) override { return prepared(sql.toUtf8()); }

    QHash<QString, FieldType> columnTypes(const QString& table) override {
        QHash<QString, FieldType> types;
        sqlite3_stmt* st = nullptr;
        const QByteArray q = QStringLiteral("PRAGMA table_info([%1])").arg(table).toUtf8();
        if (sqlite3_prepare_v2(db_, q.constData(), int(q.size()), &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                types.insert(columnText(st, 1), fieldTypeFromDeclared(columnText(st, 2)));
        }
        sqlite3_finalize(st);
        return types;
    }

    qint64 lastInsertId() const override { return sqlite3_last_insert_rowid(db_); }

    void begin() override { run("BEGIN IMMEDIATE"); }
    void commit() override { run("COMMIT"); }
    void rollback() override { run("ROLLBACK"); }
    bool inTransaction() const override { return sqlite3_get_autocommit(db_) == 0; }

    qint64 keySequence(const QString& table) override {
        if (!hasSequences()) return 0;
        sqlite3_stmt* st = nullptr;
        const QByteArray t = table.toUtf8();
        qint64 v = 0;
        if (sqlite3_prepare_v2(db_, "SELECT seq FROM sqlite_sequence WHERE name=?1", -1, &st, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
        return v;
    }
    void setKeySequence(const QString& table, qint64 highest) override {
        // Only a table with a key of its own has a counter, and it never goes back.
        if (!hasSequences() || !columnTypes(table).contains(QStringLiteral("编号")) ||
            highest <= keySequence(table))
            return;
        const QByteArray n = QByteArray::number(highest);
        execBound(db_, "DELETE FROM sqlite_sequence WHERE name=?1", {table.toUtf8()});
        execBound(db_, "INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)", {table.toUtf8(), n});
    }

    void verify() override {
        const DamageCheck found = quickCheck(db_, file_);
        if (found.result == DamageCheck::Result::Busy) throw DbBusyError(found.message, SQLITE_BUSY);
        if (found.result == DamageCheck::Result::Damaged) throw DbError(found.message, SQLITE_CORRUPT);
        if (!found.sound()) throw DbError(found.message, SQLITE_IOERR);
    }
    void backupTo(const QString& path, Progress& progress) override {
        sqlitefile::backup(db_, path, progress);
    }
    void rekey(const QString& newKey) override {
        const QByteArray k = newKey.toUtf8();
        const int rc = sqlite3_rekey(db_, k.constData(), int(k.size()));
        if (rc != SQLITE_OK) failWork(db_, rc);
        key_ = newKey;
    }

private:
    bool hasSequences() {
        return scalarInt(db_, QStringLiteral(
                                  "SELECT count(*) FROM sqlite_master WHERE name='sqlite_sequence'")) > 0;
    }
    std::unique_ptr<SqlitePrepared> prepared(const QByteArray& sql) {
        if (sqlite3_stmt* kept = cache_->take(sql))
            return std::make_unique<SqlitePrepared>(kept, cache_, sql);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
            failWork(db_);
        if (!st) throw DbError(QStringLiteral("空的SQL语句。"));
        return std::make_unique<SqlitePrepared>(st, cache_, sql);
    }
    // Through a statement, as any other statement: its refusal is told the same way.
    void run(const char* sql) {
        const std::unique_ptr<SqlitePrepared> st =
            prepared(QByteArray::fromRawData(sql, qsizetype(strlen(sql))));
        while (st->step()) {
        }
    }

    std::shared_ptr<StatementCache> cache_ = std::make_shared<StatementCache>();
    sqlite3* db_;
    QString file_;
    QString key_;
};

} // namespace

namespace engine {

std::unique_ptr<Connection> openFile(const QString& path, const QString& key) {
    const QFileInfo fi(path);
    const QString restore =
        QStringLiteral("请用最近的备份恢复数据（系统维护 → 数据恢复），或请技术支持人员处理。");
    if (!fi.exists())
        throw DbError(
            QStringLiteral(
                "找不到数据库文件：%1\n\n新安装请先用 tazuvell-newdb 创建数据库；原有的数据请从备份恢复。")
                .arg(shown(path)));
    if (fi.size() == 0)
        throw DbError(QStringLiteral("数据库文件“%1”是空的，里面没有任何数据。\n\n").arg(shown(path)) +
                      restore);
    if (!writable(path))
        throw DbError(
            QStringLiteral(
                "数据库文件“%1”不允许写入，程序不能在其中保存数据。\n\n请让管理员给您这个文件的写入权限，"
                "或把它放到可以写入的位置。")
                .arg(shown(path)));
    if (!writable(fi.absolutePath()))
        throw DbError(
            QStringLiteral("数据库文件所在的文件夹“%1”不允许写入，程序保存数据时需要在其中建立临时文件。\n\n"
                           "请让管理员给您这个文件夹的写入权限。")
                .arg(QDir::toNativeSeparators(fi.absolutePath())));
    sqlite3* db = openKeyed(path, key, SQLITE_OPEN_READWRITE);
    try {
        try {
            // A wrong key or a file that is no database fails on the first read.
            execRaw(db, "SELECT count(*) FROM sqlite_master;");
        } catch (const DbError& e) {
            if (e.code() != SQLITE_NOTADB && e.code() != SQLITE_CORRUPT) throw;
            throw DbError(
                QStringLiteral("无法读取数据库文件“%1”：数据库密码不对，或者文件已损坏。\n\n"
                               "请检查设置文件中的 DatabasePassword 是否就是这个数据库的密码；密码没错时，")
                        .arg(shown(path)) +
                    restore + QStringLiteral("\n\n（数据库引擎：%1）").arg(e.detail()),
                e.code(), e.detail());
        }
        execRaw(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA application_id;", -1, &st, nullptr);
        const int appId = st && sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
        sqlite3_finalize(st);
        if (appId != kApplicationId)
            throw DbError(QStringLiteral("文件“%1”不是本系统的数据库文件。\n\n").arg(shown(path)) + restore);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    sqlite3_create_function_v2(db, "month_age", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               monthAgeFunction, nullptr, nullptr, nullptr);
    return std::make_unique<SqliteConnection>(db, path, key);
}

} // namespace engine
