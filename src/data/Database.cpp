#include "data/Database.h"

#include "core/Dates.h"
#include "core/Money.h"
#include "core/SafeFile.h"
#include "data/SqlShape.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

// How one prepared statement's values are typed: the parameters written into or compared with a
// money or date column, and the type of every result column.
struct Statement::Typing {
    struct Target {
        FieldType type;
        QString column;
    };
    QHash<QByteArray, Target> parameters; // ":name"
    QVector<FieldType> results;
};

FieldType fieldTypeFromDeclared(const QString& declared) {
    const QString d = declared.trimmed().toUpper();
    if (d == QLatin1String("MONEY")) return FieldType::Money;
    if (d == QLatin1String("DATE")) return FieldType::Date;
    if (d == QLatin1String("BOOLEAN")) return FieldType::Boolean;
    if (d.contains(QLatin1String("INT"))) return FieldType::Integer;
    if (d == QLatin1String("REAL") || d == QLatin1String("DOUBLE")) return FieldType::Real;
    if (d.isEmpty()) return FieldType::Unknown;
    return FieldType::Text;
}

namespace {

// What the operator is told of an engine refusal: for the refusals an office can act on (a full
// disk, a file that cannot be written, read or trusted) what happened and what to do, with the
// engine's text as the detail; any other refusal (a statement, a constraint, a trigger's message)
// as the engine says it.
QString operatorText(int code, const QString& engine) {
    QString what;
    switch (code & 0xff) {
    case SQLITE_FULL:
        what = QStringLiteral(
            "磁盘空间已满，这次的数据没有保存，之前保存的数据不受影响。请腾出磁盘空间后再保存。");
        break;
    case SQLITE_READONLY:
        what = QStringLiteral(
            "数据库文件不允许写入，这次的数据没有保存。请检查数据库文件和它所在的文件夹是否可写。");
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        what = QStringLiteral(
            "数据库文件已损坏，或数据库密码不对，不能读取。请检查设置文件中的 DatabasePassword，"
            "或用最近的备份恢复数据。");
        break;
    case SQLITE_IOERR:
        what = QStringLiteral(
            "读写数据库文件时出错（磁盘可能已满或有故障），这次的操作没有完成，之前保存的数据不受影响。"
            "请检查磁盘后再试。");
        break;
    case SQLITE_CANTOPEN:
        what = QStringLiteral("无法打开数据库文件。请检查文件和它所在的文件夹是否存在并允许访问。");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        what = QStringLiteral("数据库文件正被其它程序使用，这次的操作没有完成。请稍后再试。");
        break;
    case SQLITE_PERM:
        what = QStringLiteral("没有访问数据库文件的权限。");
        break;
    case SQLITE_NOMEM:
        what = QStringLiteral("内存不足，这次的操作没有完成。");
        break;
    default:
        return engine;
    }
    return what + QStringLiteral("\n\n（数据库引擎：") + engine + QStringLiteral("）");
}

DbError engineError(sqlite3* db, int code = -1) {
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    const int rc = code >= 0 ? code : (db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM);
    return DbError(operatorText(rc, text), rc & 0xff, text);
}

[[noreturn]] void refuse(const QString& column, const QVariant& v, const char* what) {
    throw DbError(QStringLiteral("“%1”不是有效的%2，不能写入[%3]。")
                      .arg(v.toString(), QString::fromUtf8(what), column));
}

// The stored form of a value for a money or date column: exact cents, yyyy-mm-dd, or NULL for
// nothing. A plain number is an amount in yuan, as typed.
QVariant columnForm(FieldType type, const QString& column, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    const int id = v.typeId();
    if (type == FieldType::Money) {
        if (id == qMetaTypeId<Money>()) return v;
        switch (id) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short: {
            const qlonglong yuan = v.toLongLong();
            if (yuan > 90000000000000LL || yuan < -90000000000000LL) refuse(column, v, "金额");
            return QVariant::fromValue(Money::fromCents(yuan * 100));
        }
        case QMetaType::Double:
        case QMetaType::Float: {
            const double cents = v.toDouble() * 100;
            const double whole = std::round(cents);
            if (!std::isfinite(cents) || std::fabs(whole) > 9e15 ||
                std::fabs(cents - whole) > 1e-6 * std::fmax(1.0, std::fabs(cents)))
                refuse(column, v, "金额");
            return QVariant::fromValue(Money::fromCents(qint64(whole)));
        }
        case QMetaType::QString:
        case QMetaType::QByteArray: {
            const QString text = v.toString();
            if (text.trimmed().isEmpty()) return {};
            if (const auto m = Money::parse(text)) return QVariant::fromValue(*m);
            refuse(column, v, "金额");
        }
        default:
            refuse(column, v, "金额");
        }
    }
    if (type == FieldType::Date) {
        if (id == QMetaType::QDate) return v.toDate().isValid() ? v : QVariant();
        if (id == QMetaType::QDateTime) return v.toDateTime().date();
        if (id == QMetaType::QString || id == QMetaType::QByteArray) {
            const QString text = v.toString();
            if (text.trimmed().isEmpty()) return {};
            const QDate d = dates::fromText(text);
            if (d.isValid()) return d;
        }
        refuse(column, v, "日期");
    }
    return v;
}

void bindValue(sqlite3_stmt* st, int idx, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, idx);
        return;
    }
    const int type = v.typeId();
    if (type == qMetaTypeId<Money>()) {
        sqlite3_bind_int64(st, idx, v.value<Money>().cents());
        return;
    }
    switch (type) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, idx, v.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        sqlite3_bind_int64(st, idx, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, idx, v.toDouble());
        break;
    case QMetaType::QDate: {
        const QByteArray t = dates::toText(v.toDate()).toUtf8();
        if (t.isEmpty())
            sqlite3_bind_null(st, idx);
        else
            sqlite3_bind_text(st, idx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, idx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

// yyyy-mm-dd exactly, or an invalid date.
QDate storedDate(const char* t, int n) {
    if (!t || n != 10 || t[4] != '-' || t[7] != '-') return {};
    int v[8];
    const int at[8] = {0, 1, 2, 3, 5, 6, 8, 9};
    for (int k = 0; k < 8; ++k) {
        const char c = t[at[k]];
        if (c < '0' || c > '9') return {};
        v[k] = c - '0';
    }
    return QDate(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]);
}

QVariant readValue(sqlite3_stmt* st, int i, FieldType type) {
    const int storage = sqlite3_column_type(st, i);
    if (storage == SQLITE_NULL) return {};
    switch (type) {
    case FieldType::Money:
        if (storage == SQLITE_TEXT) {
            const auto m =
                Money::parse(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
            return m ? QVariant::fromValue(*m) : QVariant();
        }
        if (storage == SQLITE_FLOAT) // total() and the like
            return QVariant::fromValue(Money::fromCents(qint64(std::llround(sqlite3_column_double(st, i)))));
        return QVariant::fromValue(Money::fromCents(sqlite3_column_int64(st, i)));
    case FieldType::Date: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const int n = sqlite3_column_bytes(st, i);
        // The stored form yyyy-mm-dd read straight from its bytes: lists read thousands of dates.
        QDate d = storedDate(text, n);
        if (!d.isValid()) d = dates::fromText(QString::fromUtf8(text, n));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Boolean:
        return QVariant(sqlite3_column_int64(st, i) != 0);
    case FieldType::Integer:
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case FieldType::Real:
        return QVariant(sqlite3_column_double(st, i));
    case FieldType::Text:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i)));
    case FieldType::Unknown:
        break;
    }
    switch (storage) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i)));
    }
}

sqlite3* openKeyed(const QString& path, const QString& key, int flags) {
    sqlite3* db = nullptr;
    const QByteArray p = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(p.constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const DbError e = engineError(db, rc);
        sqlite3_close_v2(db);
        throw e;
    }
    const QByteArray k = key.toUtf8();
    if (sqlite3_key(db, k.constData(), int(k.size())) != SQLITE_OK) {
        const DbError e = engineError(db);
        sqlite3_close_v2(db);
        throw e;
    }
    return db;
}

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

// Why a whole-file operation failed, in the operator's language.
QString fileReason(sqlite3* db, int rc) {
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("磁盘空间不足");
    case SQLITE_CANTOPEN:
        return QStringLiteral("无法打开或创建文件");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("没有写入权限");
    case SQLITE_IOERR:
        return QStringLiteral("磁盘读写错误");
    case SQLITE_NOTADB:
        return QStringLiteral("不是本系统的数据文件，或者不是用本系统的数据库密码加密的");
    case SQLITE_CORRUPT:
        return QStringLiteral("文件已损坏");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("文件正被其它程序使用");
    default:
        return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    }
}

[[noreturn]] void failFile(sqlite3* db, int rc) {
    const QString engine = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        throw DbBusyError(fileReason(db, rc), rc & 0xff, engine);
    throw DbError(fileReason(db, rc), rc & 0xff, engine);
}

// Runs sql on a connection of a whole-file operation; a refusal becomes the operator's reason.
void execFile(sqlite3* db, const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) failFile(db, sqlite3_extended_errcode(db));
}

// Runs sql with text parameters bound in order (?1, ?2, ...).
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

// A connection of its own for a whole-file operation; closes on leaving.
struct OwnConnection {
    sqlite3* db = nullptr;
    ~OwnConnection() {
        if (db) sqlite3_close_v2(db);
    }
};

int progressCallback(void* arg) {
    const auto* fn = static_cast<const std::function<void()>*>(arg);
    if (fn && *fn) (*fn)();
    return 0;
}

void execRaw(sqlite3* db, const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        sqlite3_free(err);
        throw engineError(db, sqlite3_extended_errcode(db) ? sqlite3_extended_errcode(db) : rc);
    }
}

} // namespace

// --- Statement ---------------------------------------------------------------------------

Statement::Statement(Database& db, sqlite3_stmt* stmt, std::shared_ptr<const Typing> typing)
    : db_(&db), stmt_(stmt), typing_(std::move(typing)) {}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), typing_(std::move(other.typing_)) {
    other.stmt_ = nullptr;
}

Statement::~Statement() {
    if (stmt_) sqlite3_finalize(stmt_);
}

void Statement::bind(const QString& name, const QVariant& value) {
    const QByteArray n = (name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name).toUtf8();
    const int idx = sqlite3_bind_parameter_index(stmt_, n.constData());
    if (idx <= 0) return;
    if (typing_) {
        const auto target = typing_->parameters.constFind(n);
        if (target != typing_->parameters.constEnd()) {
            bindValue(stmt_, idx, columnForm(target->type, target->column, value));
            return;
        }
    }
    bindValue(stmt_, idx, value);
}

void Statement::bindAll(const QVariantMap& params) {
    for (auto it = params.begin(); it != params.end(); ++it)
        bind(it.key(), it.value());
}

int Statement::execute() {
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const DbError e = engineError(db_->handle());
        sqlite3_reset(stmt_);
        throw e;
    }
    sqlite3_reset(stmt_);
    return sqlite3_changes(db_->handle());
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    const DbError e = engineError(db_->handle());
    sqlite3_reset(stmt_);
    throw e;
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

QString Statement::columnName(int i) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, i));
}

FieldType Statement::columnType(int i) const {
    if (typing_ && i >= 0 && i < typing_->results.size()) return typing_->results[i];
    return fieldTypeFromDeclared(QString::fromUtf8(sqlite3_column_decltype(stmt_, i)));
}

QVariant Statement::column(int i) const {
    return readValue(stmt_, i, columnType(i));
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

// --- Database -----------------------------------------------------------------------------

Database::~Database() {
    close();
}

void Database::setFile(const QString& path) {
    if (!isOpen()) file_ = path;
}

void Database::setKey(const QString& key) {
    if (!isOpen()) key_ = key;
}

sqlite3* Database::handle() const {
    if (!db_) throw DbError(QStringLiteral("数据库连接未打开。"));
    return db_;
}

void Database::fail() const {
    throw engineError(db_);
}

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Whether this process may write the file or create files in the folder (a read-only mount, a
// file or folder without write permission); asked of the system, so it holds for any user.
bool writable(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

} // namespace

void Database::open() {
    if (db_) return;
    const QFileInfo fi(file_);
    const QString restore =
        QStringLiteral("请用最近的备份恢复数据（系统维护 → 数据恢复），或请技术支持人员处理。");
    if (!fi.exists())
        throw DbError(
            QStringLiteral(
                "找不到数据库文件：%1\n\n新安装请先用 tazuvell-newdb 创建数据库；原有的数据请从备份恢复。")
                .arg(shown(file_)));
    if (fi.size() == 0)
        throw DbError(QStringLiteral("数据库文件“%1”是空的，里面没有任何数据。\n\n").arg(shown(file_)) +
                      restore);
    if (!writable(file_))
        throw DbError(
            QStringLiteral(
                "数据库文件“%1”不允许写入，程序不能在其中保存数据。\n\n请让管理员给您这个文件的写入权限，"
                "或把它放到可以写入的位置。")
                .arg(shown(file_)));
    if (!writable(fi.absolutePath()))
        throw DbError(
            QStringLiteral("数据库文件所在的文件夹“%1”不允许写入，程序保存数据时需要在其中建立临时文件。\n\n"
                           "请让管理员给您这个文件夹的写入权限。")
                .arg(QDir::toNativeSeparators(fi.absolutePath())));
    sqlite3* db = openKeyed(file_, key_, SQLITE_OPEN_READWRITE);
    try {
        try {
            // A wrong key or a file that is no database fails on the first read.
            execRaw(db, "SELECT count(*) FROM sqlite_master;");
        } catch (const DbError& e) {
            if (e.code() != SQLITE_NOTADB && e.code() != SQLITE_CORRUPT) throw;
            throw DbError(
                QStringLiteral("无法读取数据库文件“%1”：数据库密码不对，或者文件已损坏。\n\n"
                               "请检查设置文件中的 DatabasePassword 是否就是这个数据库的密码；密码没错时，")
                        .arg(shown(file_)) +
                    restore + QStringLiteral("\n\n（数据库引擎：%1）").arg(e.detail()),
                e.code(), e.detail());
        }
        execRaw(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA application_id;", -1, &st, nullptr);
        const int appId = st && sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : 0;
        sqlite3_finalize(st);
        if (appId != kApplicationId)
            throw DbError(QStringLiteral("文件“%1”不是本系统的数据库文件。\n\n").arg(shown(file_)) + restore);
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_create_function_v2(db, "month_age", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               monthAgeFunction, nullptr, nullptr, nullptr);
    db_ = db;
    tableTypes_.clear();
    typings_.clear();
}

void Database::rekey(const QString& newKey) {
    const QByteArray k = newKey.toUtf8();
    const int rc = sqlite3_rekey(handle(), k.constData(), int(k.size()));
    if (rc != SQLITE_OK) throw engineError(db_, rc);
    key_ = newKey;
}

namespace {

// The engine's quick check over every page of an open file; throws a DbError naming the file.
void quickCheck(sqlite3* db, const QString& file) {
    sqlite3_stmt* st = nullptr;
    QStringList problems;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &st, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            problems << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    const QString engine = rc == SQLITE_DONE ? problems.mid(0, 3).join(QStringLiteral("; "))
                                             : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    if (rc == SQLITE_DONE && problems == QStringList{QStringLiteral("ok")}) return;
    throw DbError(QStringLiteral("数据库文件“%1”已损坏，继续使用会丢失或弄乱数据，程序不能打开它。\n\n"
                                 "请用最近的备份恢复数据（系统维护 → 数据恢复），或请技术支持人员处理。"
                                 "\n\n（数据库引擎：%2）")
                      .arg(shown(file), engine),
                  SQLITE_CORRUPT, engine);
}

} // namespace

void Database::verify() {
    quickCheck(handle(), file_);
}

QString Database::checkFile(const QString& path, const QString& key) {
    try {
        sqlite3* db = openKeyed(path, key, SQLITE_OPEN_READONLY);
        try {
            quickCheck(db, path);
        } catch (...) {
            sqlite3_close_v2(db);
            throw;
        }
        sqlite3_close_v2(db);
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

void Database::close() {
    if (!db_) return;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    tableTypes_.clear();
    typings_.clear();
}

Statement Database::prepare(const QString& sql) {
    sqlite3_stmt* st = nullptr;
    const QByteArray s = sql.toUtf8();
    if (sqlite3_prepare_v2(handle(), s.constData(), int(s.size()), &st, nullptr) != SQLITE_OK) fail();
    if (!st) throw DbError(QStringLiteral("空的SQL语句。"));
    return Statement(*this, st, typing(sql, st));
}

FieldType Database::columnType(const QString& table, const QString& column) {
    auto it = tableTypes_.find(table);
    if (it == tableTypes_.end()) {
        QHash<QString, FieldType> types;
        sqlite3_stmt* st = nullptr;
        const QByteArray q = QStringLiteral("PRAGMA table_info([%1])").arg(table).toUtf8();
        if (sqlite3_prepare_v2(handle(), q.constData(), int(q.size()), &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                types.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                             fieldTypeFromDeclared(QString::fromUtf8(
                                 reinterpret_cast<const char*>(sqlite3_column_text(st, 2)))));
        }
        sqlite3_finalize(st);
        it = tableTypes_.insert(table, types);
    }
    return it->value(column, FieldType::Unknown);
}

std::shared_ptr<const Statement::Typing> Database::typing(const QString& sql, sqlite3_stmt* st) {
    if (auto known = typings_.value(sql)) return known;
    const sqlshape::Shape shape = sqlshape::analyse(sql);
    auto resolve = [&](const sqlshape::ColumnRef& ref) {
        if (!ref.table.isEmpty() && shape.tables.contains(ref.table))
            return columnType(ref.table, ref.column);
        for (const QString& t : shape.tables)
            if (const FieldType f = columnType(t, ref.column); f != FieldType::Unknown) return f;
        return FieldType::Unknown;
    };
    auto typing = std::make_shared<Statement::Typing>();
    for (auto it = shape.parameter.begin(); it != shape.parameter.end(); ++it) {
        const FieldType f = resolve(it.value());
        if (f == FieldType::Money || f == FieldType::Date)
            typing->parameters.insert(QByteArray(":") + it.key().toUtf8(), {f, it.value().column});
    }
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) {
        const char* declared = sqlite3_column_decltype(st, i);
        FieldType f = fieldTypeFromDeclared(QString::fromUtf8(declared));
        if (!declared && i < shape.results.size()) {
            // An expression: money when it only adds, negates or sums money columns.
            const sqlshape::ExpressionParts parts = sqlshape::expressionParts(shape.results[i]);
            bool money = parts.plainArithmetic && !parts.columns.isEmpty();
            for (const auto& c : parts.columns)
                money = money && resolve(c) == FieldType::Money;
            if (money) f = FieldType::Money;
        }
        typing->results << f;
    }
    typings_.insert(sql, typing);
    return typing;
}

int Database::exec(const QString& sql, const QVariantMap& params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    return st.execute();
}

QueryResult Database::select(const QString& sql, const QVariantMap& params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    QueryResult r;
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i) {
        r.columns << st.columnName(i);
        r.types << st.columnType(i);
    }
    while (st.step()) {
        QList<QVariant> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << readValue(st.stmt_, i, r.types[i]);
        r.rows << row;
    }
    return r;
}

qint64 Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(handle());
}

bool Database::inTransaction() const {
    return db_ && sqlite3_get_autocommit(db_) == 0;
}

void Database::createFile(const QString& path, const QString& key, const QStringList& statements) {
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

QString Database::journalOf(const QString& path) {
    return path + QStringLiteral("-journal");
}

bool Database::removeFile(const QString& path) {
    for (const QString& f : {journalOf(path), path})
        if (QFileInfo::exists(f) || QFileInfo(f).isSymLink()) QFile::remove(f);
    return !QFileInfo::exists(path) && !QFileInfo::exists(journalOf(path));
}

void Database::backupTo(const QString& path) {
    sqlite3* src = handle();
    const QString tmp = path + QStringLiteral(".part");
    removeFile(tmp);
    if (const QString err = safefile::createEmptyPrivate(tmp); !err.isEmpty()) throw DbError(err);
    try {
        OwnConnection dst;
        dst.db = openKeyed(tmp, key_, SQLITE_OPEN_READWRITE);
        // The copy is keyed like the source: an unkeyed destination would be written in plain text.
        sqlite3_backup* bk = sqlite3_backup_init(dst.db, "main", src, "main");
        if (!bk) failFile(dst.db, sqlite3_extended_errcode(dst.db));
        // Another program writing the file holds it for a moment; after ten seconds the backup gives up.
        int rc;
        int waited = 0;
        while (((rc = sqlite3_backup_step(bk, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) && waited < 10000)
            waited += sqlite3_sleep(50);
        sqlite3_backup_finish(bk);
        if (rc != SQLITE_DONE) failFile(dst.db, rc);
        // The copy must read back with the key as one of ours before it takes the name.
        if (scalarInt(dst.db, QStringLiteral("PRAGMA application_id")) != kApplicationId)
            throw DbError(QStringLiteral("备份副本无法读回"));
        sqlite3_close_v2(dst.db);
        dst.db = nullptr;
        QString err = safefile::syncFile(tmp);
        if (err.isEmpty()) err = safefile::replace(tmp, path);
        if (!err.isEmpty()) throw DbError(err);
    } catch (...) {
        removeFile(tmp);
        throw;
    }
}

FileCheck Database::validateFile(const QString& path, const QString& key, const QStringList& tables) {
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
        if (scalarInt(c.db, QStringLiteral("PRAGMA application_id")) != kApplicationId) {
            check.problem = QStringLiteral("不是本系统的数据文件");
            return check;
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(c.db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
            failFile(c.db, sqlite3_extended_errcode(c.db));
        QStringList answers;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            answers << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) failFile(c.db, sqlite3_extended_errcode(c.db));
        if (answers != QStringList{QStringLiteral("ok")}) {
            check.problem = QStringLiteral("文件已损坏（%1）").arg(answers.value(0));
            return check;
        }
        QStringList present;
        if (sqlite3_prepare_v2(c.db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &st, nullptr) !=
            SQLITE_OK)
            failFile(c.db, sqlite3_extended_errcode(c.db));
        while (sqlite3_step(st) == SQLITE_ROW)
            present << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        QStringList missing;
        for (const QString& t : tables)
            if (!present.contains(t)) missing << QStringLiteral("[%1]").arg(t);
        if (!missing.isEmpty()) {
            check.problem = QStringLiteral("文件缺少数据表 %1").arg(missing.join(QStringLiteral("、")));
            return check;
        }
        check.rows = rowCounts(c.db, tables);
    } catch (const DbError&) {
        // The first page read with the key; a page further on did not.
        check.problem = QStringLiteral("文件已损坏");
    }
    return check;
}

QHash<QString, qint64> Database::compactFile(const QString& source, const QString& key, const QString& target,
                                             const QStringList& tables,
                                             const std::function<void()>& progress) {
    if (!removeFile(target))
        throw DbError(QStringLiteral("无法删除旧的压缩文件“%1”").arg(QDir::toNativeSeparators(target)));
    if (!QFileInfo::exists(source))
        throw DbError(QStringLiteral("找不到数据库文件：%1").arg(QDir::toNativeSeparators(source)));
    if (const QString err = safefile::createEmptyPrivate(target); !err.isEmpty()) throw DbError(err);
    QHash<QString, qint64> rows;
    try {
        OwnConnection c;
        c.db = openKeyed(source, key, SQLITE_OPEN_READWRITE);
        // The first read rolls back what an interrupted write left in the journal.
        scalarInt(c.db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        sqlite3_busy_timeout(c.db, 1000);
        execBound(c.db, "ATTACH DATABASE ?1 AS compact KEY ?2", {QFile::encodeName(target), key.toUtf8()});
        // Nobody else may hold the file while it is copied: another program's transaction shows here.
        execFile(c.db, "BEGIN EXCLUSIVE");
        rows = rowCounts(c.db, tables);
        const qint64 appId = scalarInt(c.db, QStringLiteral("PRAGMA main.application_id"));
        const qint64 version = scalarInt(c.db, QStringLiteral("PRAGMA main.user_version"));
        sqlite3_progress_handler(c.db, 500, progress ? &progressCallback : nullptr,
                                 const_cast<std::function<void()>*>(&progress));
        execFile(c.db, "SELECT sqlcipher_export('compact')");
        sqlite3_progress_handler(c.db, 0, nullptr, nullptr);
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
    return rows;
}

void Database::settle(const QString& path, const QString& key) {
    OwnConnection c;
    c.db = openKeyed(path, key, SQLITE_OPEN_READWRITE);
    scalarInt(c.db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

// --- Transaction ---------------------------------------------------------------------------

Transaction::Transaction(Database& db) : db_(db) {
    if (!db_.inTransaction()) {
        db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
        owner_ = true;
    }
}

Transaction::~Transaction() {
    if (owner_ && !done_ && db_.isOpen()) {
        try {
            db_.exec(QStringLiteral("ROLLBACK"));
        } catch (const DbError&) {
        }
    }
}

void Transaction::commit() {
    if (owner_ && !done_) db_.exec(QStringLiteral("COMMIT"));
    done_ = true;
}
