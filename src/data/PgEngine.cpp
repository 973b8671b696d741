// The server engine: one libpq connection to a PostgreSQL database holding this system's tables,
// and its statements in the server's dialect (PgDialect.h).
#include "data/Engine.h"
#include "data/Pg.h"
#include "data/PgDialect.h"

#include "core/Dates.h"
#include "core/Money.h"

#include <QDate>
#include <cmath>
#include <memory>

namespace {
// Oids of the server's built-in types the engine reads.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700, kFloat8 = 701,
              kVarchar = 1043, kDate = 1082, kNumeric = 1700;
} // namespace

namespace {

using pg::Result;

FieldType fieldTypeOfServer(const QByteArray& typname) {
    if (typname == "cents") return FieldType::Money;
    if (typname == "yesno" || typname == "bool") return FieldType::Boolean;
    if (typname == "date") return FieldType::Date;
    if (typname == "int2" || typname == "int4" || typname == "int8") return FieldType::Integer;
    if (typname == "float4" || typname == "float8" || typname == "numeric") return FieldType::Real;
    return FieldType::Text;
}

// A statement as the server knows it: translated and prepared once per connection.
struct Shared {
    pgdialect::Translation tr;
    QByteArray name;
    quint64 epoch = 0; // the connection it was prepared on; 0: not yet
    std::vector<Oid> paramTypes;
    QStringList columns;
    QVector<Oid> types;
    QVector<FieldType> declared;
};

class PgConnection;

class PgPrepared final : public engine::Prepared {
public:
    PgPrepared(PgConnection& conn, std::shared_ptr<Shared> s)
        : conn_(conn), s_(std::move(s)), values_(s_->tr.parameters.size()),
          nulls_(s_->tr.parameters.size(), true) {}

    int parameterCount() const override { return int(s_->tr.parameters.size()); }
    QByteArray parameterName(int index) const override { return s_->tr.parameters.value(index - 1); }
    int parameterIndex(const QByteArray& name) const override {
        return int(s_->tr.parameters.indexOf(name)) + 1;
    }
    void bind(int index, const QVariant& v) override {
        if (index < 1 || index > int(values_.size())) return;
        const size_t i = size_t(index - 1);
        nulls_[i] = !v.isValid() || v.isNull();
        if (nulls_[i]) return;
        const int type = v.typeId();
        if (type == qMetaTypeId<Money>()) {
            values_[i] = QByteArray::number(v.value<Money>().cents());
            return;
        }
        switch (type) {
        case QMetaType::Bool:
            values_[i] = v.toBool() ? "1" : "0";
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
            values_[i] = QByteArray::number(v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            values_[i] = QByteArray::number(v.toDouble(), 'g', 17);
            break;
        case QMetaType::QDate:
            values_[i] = dates::toText(v.toDate()).toUtf8();
            nulls_[i] = values_[i].isEmpty();
            break;
        default:
            values_[i] = v.toString().toUtf8();
            // The server keeps no NUL in a text: refused rather than cut off there.
            if (values_[i].contains('\0'))
                throw DbError(QStringLiteral("“%1”中有数据库服务器不能保存的字符（NUL），没有保存。")
                                  .arg(v.toString().replace(QChar(0), QStringLiteral("\\0"))));
        }
    }
    void clearBindings() override { std::fill(nulls_.begin(), nulls_.end(), true); }

    bool step() override;
    void reset() override {
        res_.reset(nullptr);
        row_ = -1;
    }
    int changes() const override { return changes_; }

    int columnCount() const override { return int(s_->columns.size()); }
    QString columnName(int i) const override { return s_->columns.value(i); }
    FieldType declaredType(int i) const override { return s_->declared.value(i, FieldType::Unknown); }
    QVariant read(int i, FieldType type) const override;

private:
    PgConnection& conn_;
    std::shared_ptr<Shared> s_;
    std::vector<QByteArray> values_;
    std::vector<bool> nulls_;
    Result res_;
    int row_ = -1;
    int changes_ = 0;
};

class PgConnection final : public engine::Connection {
public:
    PgConnection(PGconn* conn, pg::Params params) : conn_(conn), params_(std::move(params)) {}
    ~PgConnection() override { PQfinish(conn_); }

    std::unique_ptr<engine::Prepared> prepare(const QString& sql) override {
        ensureConnected();
        auto& known = statements_[sql];
        if (!known) {
            if (statements_.size() > 2000) {
                // A program that makes its statements up as it goes: start afresh.
                statements_.clear();
                pg::exec(conn_, "DEALLOCATE ALL", params_.password);
                ++epoch_;
                known = statements_[sql];
            }
            auto s = std::make_shared<Shared>();
            s->tr = pgdialect::translate(sql, [this](const QString& t) { return columnsOf(t); });
            s->name = "tz" + QByteArray::number(++counter_);
            s->paramTypes.assign(s->tr.parameters.size(), 0);
            prepareOnServer(*s);
            known = s;
        } else if (known->epoch != epoch_) {
            prepareOnServer(*known);
        }
        return std::make_unique<PgPrepared>(*this, known);
    }

    QHash<QString, FieldType> columnTypes(const QString& table) override {
        ensureConnected();
        const Oid oid = tableOid(table);
        QHash<QString, FieldType> out;
        if (!oid) return out;
        const Table& t = tableByOid(oid);
        for (qsizetype i = 0; i < t.names.size(); ++i)
            if (!t.names[i].isEmpty()) out.insert(t.names[i], t.types[i]);
        return out;
    }

    qint64 lastInsertId() const override {
        if (lastIdKnown_) return lastId_;
        // An insert … select: the last key the connection's sequences gave.
        Result r(PQexec(conn_, "SELECT lastval()"));
        return r.ok() && PQntuples(r.r) ? QByteArray(PQgetvalue(r.r, 0, 0)).toLongLong() : 0;
    }

    void begin() override {
        ensureConnected();
        // One writer's transaction at a time, as in the file: a second waits for the first (up
        // to the lock timeout) instead of working on rows the first is about to change.
        try {
            pg::exec(conn_, "BEGIN; SELECT pg_advisory_xact_lock(" + QByteArray::number(kApplicationId) + ")",
                     params_.password);
        } catch (const DbError&) {
            rollback();
            throw;
        }
        beganIn_ = session_;
    }
    void commit() override {
        const PGTransactionStatusType s = PQtransactionStatus(conn_);
        if (s == PQTRANS_INERROR) {
            rollback();
            throw DbError(QStringLiteral("这次的修改中有一步没有完成，所有修改都没有保存。"));
        }
        if (s != PQTRANS_INTRANS || beganIn_ != session_)
            valueedge::refuse(valueedge::Trouble::Unreachable, 0,
                              QStringLiteral("the connection was lost during the transaction"));
        pg::exec(conn_, "COMMIT", params_.password);
    }
    void rollback() override {
        if (PQstatus(conn_) != CONNECTION_OK || PQtransactionStatus(conn_) == PQTRANS_IDLE) return;
        pg::exec(conn_, "ROLLBACK", params_.password);
    }
    bool inTransaction() const override {
        const PGTransactionStatusType s = PQtransactionStatus(conn_);
        return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
    }

    void verify() override {
        ensureConnected();
        // The server keeps its own files sound; what is asked here is that it answers.
        pg::exec(conn_, "SELECT 1", params_.password);
    }
    void backupTo(const QString& path, Progress& progress) override {
        pgserver::dump(params_, path, progress);
        progress.share(1, 1);
    }
    void rekey(const QString&) override {
        throw DbError(QStringLiteral("数据库服务器上的数据没有数据库密码。服务器上的数据由服务器的管理员保护"
                                     "（用户、密码和加密连接）。"));
    }

    qint64 keySequence(const QString& table) override {
        ensureConnected();
        return pg::keySequence(conn_, table, params_.password);
    }
    void setKeySequence(const QString& table, qint64 highest) override {
        ensureConnected();
        pg::setKeySequence(conn_, table, highest, params_.password);
    }
    void compact() override {
        ensureConnected();
        pg::exec(conn_, "VACUUM ANALYZE", params_.password);
    }
    void restoreFrom(const QString& path, const QStringList& tables, Progress& progress) override {
        ensureConnected();
        pgserver::restore(conn_, params_, path, tables, progress);
        types_.clear();
        oids_.clear();
    }

    // --- for the statements
    PGconn* handle() const { return conn_; }
    const QString& password() const { return params_.password; }
    quint64 epoch() const { return epoch_; }
    void ensureConnected() {
        if (PQstatus(conn_) == CONNECTION_OK) return;
        // The server went away or the network broke: the next operation tries once more.
        PQreset(conn_);
        if (PQstatus(conn_) != CONNECTION_OK) pg::fail(conn_, nullptr, params_.password);
        ++epoch_;
        ++session_;
    }
    void prepareOnServer(Shared& s);
    void written(const Shared& s, PGresult* res) {
        if (s.tr.changesTables) {
            types_.clear();
            oids_.clear();
        }
        if (s.tr.verb != "insert") return;
        lastIdKnown_ = s.tr.returnsKey;
        const int n = PQntuples(res);
        if (lastIdKnown_)
            lastId_ =
                n == 0 || PQgetisnull(res, n - 1, 0) ? 0 : QByteArray(PQgetvalue(res, n - 1, 0)).toLongLong();
    }

private:
    struct Table {
        QStringList names;        // by attnum - 1
        QVector<FieldType> types; // by attnum - 1
    };
    Oid tableOid(const QString& table) {
        if (auto it = oids_.constFind(table); it != oids_.constEnd()) return *it;
        const QString v =
            pg::scalar(conn_, "SELECT to_regclass(quote_ident($1))::oid", {table.toUtf8()}, params_.password);
        const Oid oid = Oid(v.toUInt());
        oids_.insert(table, oid);
        return oid;
    }
    const Table& tableByOid(Oid oid) {
        if (auto it = types_.constFind(oid); it != types_.constEnd()) return *it;
        Table t;
        const QByteArray o = QByteArray::number(oid);
        const char* args[] = {o.constData()};
        Result r(PQexecParams(conn_,
                              "SELECT a.attnum, a.attname, t.typname FROM pg_attribute a JOIN pg_type t ON "
                              "t.oid = a.atttypid WHERE a.attrelid = $1::oid AND a.attnum > 0 AND NOT "
                              "a.attisdropped ORDER BY a.attnum",
                              1, nullptr, args, nullptr, nullptr, 0));
        if (!r.ok()) pg::fail(conn_, r.r, params_.password);
        for (int i = 0; i < PQntuples(r.r); ++i) {
            const int num = QByteArray(PQgetvalue(r.r, i, 0)).toInt();
            while (t.names.size() < num) {
                t.names << QString();
                t.types << FieldType::Unknown;
            }
            t.names[num - 1] = QString::fromUtf8(PQgetvalue(r.r, i, 1));
            t.types[num - 1] = fieldTypeOfServer(PQgetvalue(r.r, i, 2));
        }
        return *types_.insert(oid, t);
    }
    QStringList columnsOf(const QString& table) {
        const Oid oid = tableOid(table);
        if (!oid) return {};
        QStringList out;
        for (const QString& n : tableByOid(oid).names)
            if (!n.isEmpty()) out << n;
        return out;
    }

    PGconn* conn_;
    pg::Params params_;
    // Bumped when the server's prepared statements are gone (a new session, a clean-up).
    quint64 epoch_ = 1;
    quint64 session_ = 1;
    quint64 beganIn_ = 0;
    quint64 counter_ = 0;
    QHash<QString, std::shared_ptr<Shared>> statements_;
    QHash<QString, Oid> oids_;
    QHash<Oid, Table> types_;
    qint64 lastId_ = 0;
    bool lastIdKnown_ = true;
};

void PgConnection::prepareOnServer(Shared& s) {
    for (int attempt = 0;; ++attempt) {
        Result r(PQprepare(conn_, s.name.constData(), s.tr.text.constData(), int(s.paramTypes.size()),
                           s.paramTypes.empty() ? nullptr : s.paramTypes.data()));
        if (r.ok()) break;
        // A parameter whose type nothing in the statement tells ("select :x") is a text.
        const QByteArray state = r.r ? QByteArray(PQresultErrorField(r.r, PG_DIAG_SQLSTATE)) : QByteArray();
        if (state == "42P18" && attempt < int(s.paramTypes.size())) {
            const QByteArray msg(PQresultErrorField(r.r, PG_DIAG_MESSAGE_PRIMARY));
            const qsizetype at = msg.lastIndexOf('$');
            const int n = at >= 0 ? msg.mid(at + 1).toInt() : 0;
            if (n >= 1 && n <= int(s.paramTypes.size()) && s.paramTypes[size_t(n - 1)] == 0) {
                s.paramTypes[size_t(n - 1)] = kText;
                continue;
            }
        }
        if (state == "42P05") { // already there after a reconnection that kept the session
            pg::exec(conn_, "DEALLOCATE " + s.name, params_.password);
            continue;
        }
        pg::fail(conn_, r.r, params_.password);
    }
    Result d(PQdescribePrepared(conn_, s.name.constData()));
    if (!d.ok()) pg::fail(conn_, d.r, params_.password);
    const int n = PQnfields(d.r);
    s.columns.clear();
    s.types.clear();
    s.declared.clear();
    for (int i = 0; i < n; ++i) {
        s.columns << QString::fromUtf8(PQfname(d.r, i));
        s.types << PQftype(d.r, i);
        FieldType f = FieldType::Unknown;
        const Oid table = PQftable(d.r, i);
        const int col = PQftablecol(d.r, i);
        if (table != InvalidOid && col > 0) {
            const Table& t = tableByOid(table);
            if (col <= t.types.size()) f = t.types[col - 1];
        }
        s.declared << f;
    }
    s.epoch = epoch_;
}

bool PgPrepared::step() {
    if (res_.r) return ++row_ < PQntuples(res_.r);
    conn_.ensureConnected();
    if (s_->epoch != conn_.epoch()) conn_.prepareOnServer(*s_);
    std::vector<const char*> values(values_.size());
    for (size_t i = 0; i < values_.size(); ++i)
        values[i] = nulls_[i] ? nullptr : values_[i].constData();
    PGresult* r = PQexecPrepared(conn_.handle(), s_->name.constData(), int(values.size()), values.data(),
                                 nullptr, nullptr, 0);
    Result checked(r);
    if (!checked.ok()) {
        changes_ = 0;
        pg::fail(conn_.handle(), checked.r, conn_.password());
    }
    res_.reset(checked.r);
    checked.r = nullptr;
    changes_ = QByteArray(PQcmdTuples(res_.r)).toInt();
    conn_.written(*s_, res_.r);
    // What an insert gives back is the engine's, not the caller's.
    if (s_->tr.returnsKey) {
        row_ = PQntuples(res_.r);
        return false;
    }
    row_ = 0;
    return row_ < PQntuples(res_.r);
}

QVariant PgPrepared::read(int i, FieldType type) const {
    if (!res_.r || row_ < 0 || row_ >= PQntuples(res_.r) || i < 0 || i >= PQnfields(res_.r) ||
        PQgetisnull(res_.r, row_, i))
        return {};
    const char* text = PQgetvalue(res_.r, row_, i);
    const int n = PQgetlength(res_.r, row_, i);
    const Oid oid = s_->types.value(i);
    const QByteArray bytes = QByteArray::fromRawData(text, n);
    auto whole = [&] { return bytes.toLongLong(); };
    switch (type) {
    case FieldType::Money:
        if (bytes.contains('.') || bytes.contains('e') || bytes.contains('E'))
            return QVariant::fromValue(Money::fromCents(qint64(std::llround(bytes.toDouble()))));
        return QVariant::fromValue(Money::fromCents(whole()));
    case FieldType::Date: {
        QDate d = valueedge::storedDate(text, n);
        if (!d.isValid()) d = dates::fromText(QString::fromUtf8(text, n));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Boolean:
        if (oid == kBool) return QVariant(text[0] == 't');
        return QVariant(whole() != 0);
    case FieldType::Integer:
        if (oid == kBool) return QVariant(qlonglong(text[0] == 't' ? 1 : 0));
        return QVariant(qlonglong(whole()));
    case FieldType::Real:
        return QVariant(bytes.toDouble());
    case FieldType::Text:
        return QVariant(QString::fromUtf8(text, n));
    case FieldType::Unknown:
        break;
    }
    // An expression: what the file would give for it.
    switch (oid) {
    case kInt2:
    case kInt4:
    case kInt8:
        return QVariant(qlonglong(whole()));
    case kBool:
        return QVariant(qlonglong(text[0] == 't' ? 1 : 0));
    case kNumeric:
        if (!bytes.contains('.')) return QVariant(qlonglong(whole()));
        return QVariant(bytes.toDouble());
    case kFloat4:
    case kFloat8:
        return QVariant(bytes.toDouble());
    case kText:
    case kVarchar:
    case kDate:
    default:
        return QVariant(QString::fromUtf8(text, n));
    }
}

} // namespace

namespace engine {

std::unique_ptr<Connection> openServer(const DataSource& source, bool mustHoldTables) {
    pg::Params p = pg::params(source);
    PGconn* conn = pg::connect(p);
    if (!mustHoldTables) return std::make_unique<PgConnection>(conn, std::move(p));
    try {
        const QString ours = pg::scalar(
            conn, "SELECT to_regclass(quote_ident($1)) IS NOT NULL AND to_regtype('cents') IS NOT NULL",
            {QByteArrayLiteral("操作人员")}, p.password);
        if (ours != QLatin1String("t"))
            throw DbError(
                QStringLiteral(
                    "数据库服务器上的这个数据库里没有本系统的数据表。\n\n新的数据库请先用 "
                    "tazuvell-newdb --server 建立；请检查设置文件中的 Server= 是否指向正确的数据库。"
                    "\n\n（数据库服务器：%1）")
                    .arg(p.shown));
    } catch (...) {
        PQfinish(conn);
        throw;
    }
    return std::make_unique<PgConnection>(conn, std::move(p));
}

Database::ServerState serverState(const DataSource& source, const QStringList& tables) {
    const pg::Params p = pg::params(source);
    PGconn* conn = pg::connect(p);
    QStringList present;
    try {
        for (const QString& t : tables)
            if (pg::scalar(conn, "SELECT to_regclass($1) IS NOT NULL", {pgdialect::quoted(t)}, p.password) ==
                QLatin1String("t"))
                present << t;
    } catch (...) {
        PQfinish(conn);
        throw;
    }
    PQfinish(conn);
    if (present.isEmpty()) return Database::ServerState::Empty;
    if (present.contains(QStringLiteral("操作人员"))) return Database::ServerState::Ours;
    throw DbError(
        QStringLiteral("数据库服务器上的这个数据库里已有名为[%1]的数据表，但不是完整的本系统数据库。"
                       "为了不碰别人的数据，这里什么也没有做。请换一个空的数据库。\n\n（数据库服务器：%2）")
            .arg(present.join(QStringLiteral("]、[")), p.shown));
}

void layFoundations(Connection& conn) {
    auto& pg = static_cast<PgConnection&>(conn);
    for (const QString& f : pgserver::foundations())
        pg::exec(pg.handle(), f.toUtf8(), pg.password());
}

} // namespace engine
