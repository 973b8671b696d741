#include "data/Database.h"

#include "data/Engine.h"
#include "data/Pg.h"
#include "data/RowStore.h"
#include "data/SqlShape.h"
#include "data/Sqlite.h"
#include "data/ValueEdge.h"

#include <QFile>
#include <algorithm>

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

// --- Statement ---------------------------------------------------------------------------

Statement::Statement(std::unique_ptr<engine::Prepared> impl, std::shared_ptr<const Typing> typing)
    : impl_(std::move(impl)), typing_(std::move(typing)), bound_(size_t(impl_->parameterCount()) + 1, false) {
}

Statement::Statement(Statement&& other) noexcept = default;

Statement::~Statement() = default;

void Statement::bind(const QString& name, const QVariant& value) {
    const QByteArray n = (name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name).toUtf8();
    const int idx = impl_->parameterIndex(n);
    // A value with nowhere to go is a misspelt name: the column it was meant for would get NULL.
    if (idx <= 0)
        throw DbError(QStringLiteral("语句中没有参数 %1，给它的值无处可写。").arg(QString::fromUtf8(n)));
    QVariant stored = value;
    if (typing_) {
        const auto target = typing_->parameters.constFind(n);
        if (target != typing_->parameters.constEnd())
            stored = valueedge::columnForm(target->type, target->column, value);
    }
    impl_->bind(idx, stored);
    bound_[size_t(idx)] = true;
}

void Statement::bindAll(const QVariantMap& params) {
    for (auto it = params.begin(); it != params.end(); ++it)
        bind(it.key(), it.value());
}

void Statement::checkBound() {
    if (running_) return;
    for (size_t i = 1; i < bound_.size(); ++i)
        if (!bound_[i]) {
            const QByteArray name = impl_->parameterName(int(i));
            throw DbError(QStringLiteral("语句的参数 %1 没有给值，不能执行。")
                              .arg(name.isEmpty() ? QStringLiteral("?%1").arg(i) : QString::fromUtf8(name)));
        }
    running_ = true;
}

int Statement::execute() {
    checkBound();
    try {
        while (impl_->step()) {
        }
    } catch (...) {
        running_ = false;
        throw;
    }
    impl_->reset();
    running_ = false;
    return impl_->changes();
}

bool Statement::step() {
    checkBound();
    bool row = false;
    try {
        row = impl_->step();
    } catch (...) {
        running_ = false;
        throw;
    }
    if (!row) running_ = false;
    return row;
}

int Statement::columnCount() const {
    return impl_->columnCount();
}

QString Statement::columnName(int i) const {
    return impl_->columnName(i);
}

FieldType Statement::columnType(int i) const {
    if (typing_ && i >= 0 && i < typing_->results.size()) return typing_->results[i];
    return impl_->declaredType(i);
}

QVariant Statement::column(int i) const {
    return impl_->read(i, columnType(i));
}

void Statement::readRow(RowStore& rows, int row, int first) const {
    impl_->readRow(rows, row, first);
}

void engine::Prepared::readRow(RowStore& rows, int row, int first) const {
    for (int i = first, n = columnCount(); i < n; ++i)
        rows.setValue(row, i - first, read(i, rows.type(i - first)));
}

void Statement::reset() {
    impl_->reset();
    impl_->clearBindings();
    std::fill(bound_.begin(), bound_.end(), false);
    running_ = false;
}

// --- Database -----------------------------------------------------------------------------

Database::Database() = default;

Database::~Database() {
    close();
}

void Database::setFile(const QString& path) {
    if (!isOpen()) source_.file = path;
}

void Database::setKey(const QString& key) {
    if (!isOpen()) source_.key = key;
}

void Database::setSource(const DataSource& source) {
    if (!isOpen()) source_ = source;
}

engine::Connection& Database::connection() {
    if (!conn_ && openAgain_) open();
    if (!conn_) throw DbError(QStringLiteral("数据库连接未打开。"));
    return *conn_;
}

void Database::open() {
    if (conn_) return;
    try {
        conn_ =
            source_.onServer() ? engine::openServer(source_) : engine::openFile(source_.file, source_.key);
    } catch (const DbBusyError&) {
        // Another program held the file longer than a write waits (after a restore or a
        // compaction, say): the next statement tries again instead of finding no connection.
        openAgain_ = true;
        throw;
    }
    openAgain_ = false;
    tableTypes_.clear();
    typings_.clear();
}

void Database::close() {
    openAgain_ = false;
    if (!conn_) return;
    conn_.reset();
    tableTypes_.clear();
    typings_.clear();
}

void Database::verify() {
    connection().verify();
}

void Database::rekey(const QString& newKey) {
    connection().rekey(newKey);
    source_.key = newKey;
}

void Database::backupTo(const QString& path, Progress& progress) {
    connection().backupTo(path, progress);
}

Statement Database::prepare(const QString& sql) {
    std::unique_ptr<engine::Prepared> st = connection().prepare(sql);
    auto typed = typing(sql, *st);
    return Statement(std::move(st), std::move(typed));
}

FieldType Database::columnType(const QString& table, const QString& column) {
    auto it = tableTypes_.find(table);
    if (it == tableTypes_.end()) it = tableTypes_.insert(table, connection().columnTypes(table));
    return it->value(column, FieldType::Unknown);
}

std::shared_ptr<const Statement::Typing> Database::typing(const QString& sql, const engine::Prepared& st) {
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
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i) {
        FieldType f = st.declaredType(i);
        if (f == FieldType::Unknown && i < shape.results.size()) {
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
            row << st.impl_->read(i, r.types[i]);
        r.rows << row;
    }
    return r;
}

qint64 Database::lastInsertId() const {
    if (!conn_) throw DbError(QStringLiteral("数据库连接未打开。"));
    return conn_->lastInsertId();
}

void Database::compact() {
    connection().compact();
    tableTypes_.clear();
}

void Database::restoreFrom(const QString& archive, const QStringList& tables, Progress& progress) {
    connection().restoreFrom(archive, tables, progress);
    tableTypes_.clear();
    typings_.clear();
}

qint64 Database::keySequence(const QString& table) {
    return connection().keySequence(table);
}

void Database::setKeySequence(const QString& table, qint64 highest) {
    connection().setKeySequence(table, highest);
}

bool Database::inTransaction() const {
    return conn_ && conn_->inTransaction();
}

// --- The file engine's whole-file operations ---------------------------------------------

void Database::createFile(const QString& path, const QString& key, const QStringList& statements) {
    sqlitefile::createFile(path, key, statements);
}

DamageCheck Database::checkForDamage(const QString& path, const QString& key, Progress& progress) {
    return sqlitefile::checkFile(path, key, progress);
}

QString Database::checkFile(const QString& path, const QString& key) {
    return sqlitefile::checkFile(path, key, Progress::none()).message;
}

DamageCheck Database::checkForDamage(const DataSource& source) {
    return source.onServer() ? DamageCheck{} : checkForDamage(source.file, source.key);
}

DamageCheck Database::checkBackup(const DataSource& source, const QString& path, Progress& progress) {
    if (!isServerBackup(path)) return checkForDamage(path, source.key, progress);
    const FileCheck check = validateServerBackup(source, path, {});
    if (check.ok()) return {};
    return {DamageCheck::Result::Damaged, check.problem};
}

FileCheck Database::validateFile(const QString& path, const QString& key, const QStringList& tables,
                                 Progress& progress) {
    return sqlitefile::validateFile(path, key, tables, progress);
}

QHash<QString, qint64> Database::compactFile(const QString& source, const QString& key, const QString& target,
                                             const QStringList& tables, Progress& progress) {
    return sqlitefile::compactFile(source, key, target, tables, progress);
}

void Database::settle(const QString& path, const QString& key) {
    sqlitefile::settle(path, key);
}

QString Database::journalOf(const QString& path) {
    return sqlitefile::journalOf(path);
}

bool Database::removeFile(const QString& path) {
    return sqlitefile::removeFile(path);
}

// --- The server's database as a whole ------------------------------------------------------

bool Database::isServerBackup(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "PGDMP";
}

FileCheck Database::validateServerBackup(const DataSource& source, const QString& path,
                                         const QStringList& tables) {
    FileCheck check;
    try {
        const QHash<QString, qint64> archived = pgserver::archivedRows(pg::params(source), path);
        for (const QString& t : tables) {
            if (!archived.contains(t)) {
                check.problem =
                    QStringLiteral("备份文件中没有数据表[%1]，不是本系统数据库服务器的备份").arg(t);
                check.rows.clear();
                break;
            }
            check.rows.insert(t, archived.value(t));
        }
    } catch (const DbError& e) {
        check.problem = e.message();
    }
    return check;
}

Database::ServerState Database::serverState(const DataSource& source, const QStringList& tables) {
    return engine::serverState(source, tables);
}

void Database::setUpServer(const DataSource& source, const QStringList& statements,
                           const std::function<void(Database&)>& fill) {
    if (serverState(source, {QStringLiteral("操作人员")}) != ServerState::Empty)
        throw DbError(QStringLiteral("数据库服务器上的这个数据库里已经有本系统的数据表，不能再建一次。"));
    Database db;
    db.source_ = source;
    db.conn_ = engine::openServer(source, false);
    Transaction t(db);
    engine::layFoundations(*db.conn_);
    for (const QString& s : statements)
        db.exec(s);
    if (fill) fill(db);
    t.commit();
}

// --- Transaction ---------------------------------------------------------------------------

Transaction::Transaction(Database& db) : db_(db) {
    if (!db_.inTransaction()) {
        db_.connection().begin();
        owner_ = true;
    }
}

Transaction::~Transaction() {
    if (owner_ && !done_ && db_.isOpen()) {
        try {
            db_.connection().rollback();
        } catch (const DbError&) {
        }
    }
}

void Transaction::commit() {
    if (owner_ && !done_) db_.connection().commit();
    done_ = true;
}
