#pragma once

#include "data/Database.h"
#include "data/Source.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// What Database and Statement ask of a database engine. Everything an engine's own interface
// needs (handles, result codes, pragmas, its way of writing names and parameters) stays behind
// these two classes; what values mean (what a money or date column accepts and gives back, the
// types of result expressions, the texts an operator reads) is the data layer's, shared by every
// engine (ValueEdge.h).
//
// An engine receives the statements as the program writes them: [bracketed] names, ":name"
// parameters. One that speaks another dialect translates them in its prepare().
namespace engine {

// One prepared statement. Values are bound in their stored form (a Money, a QDate, a bool, an
// integer, a text), already converted for their column by the data layer.
class Prepared {
public:
    virtual ~Prepared() = default;

    // Parameters are numbered from 1 in the order of their first appearance; a parameter named
    // twice has one number.
    virtual int parameterCount() const = 0;
    // ":name" of a parameter; empty for one without a name.
    virtual QByteArray parameterName(int index) const = 0;
    // The number of ":name", 0 when the statement has no such parameter.
    virtual int parameterIndex(const QByteArray& name) const = 0;
    virtual void bind(int index, const QVariant& value) = 0;
    virtual void clearBindings() = 0;

    // Steps once; true while there is a row. A refusal throws DbError and leaves the statement
    // ready to run again.
    virtual bool step() = 0;
    // Back to the start, keeping the bound values.
    virtual void reset() = 0;
    // Rows written by the last statement that wrote.
    virtual int changes() const = 0;

    virtual int columnCount() const = 0;
    virtual QString columnName(int i) const = 0;
    // The type a plain column of a table is declared with; Unknown for an expression.
    virtual FieldType declaredType(int i) const = 0;
    // The value of a column of the current row in the form of type: Money for money, QDate for a
    // date, bool, qlonglong, double, QString; an invalid QVariant for NULL.
    virtual QVariant read(int i, FieldType type) const = 0;
    // The columns from first on into a row just appended to rows (every value NULL), each as read()
    // gives it for the type of its column in rows. An engine reads them without a QVariant where it
    // can; this one goes through read().
    virtual void readRow(RowStore& rows, int row, int first) const;
};

// One open connection.
class Connection {
public:
    virtual ~Connection() = default;

    // Throws DbError when the statement is refused.
    virtual std::unique_ptr<Prepared> prepare(const QString& sql) = 0;
    // The declared type of every column of a table, by name; empty when there is no such table.
    virtual QHash<QString, FieldType> columnTypes(const QString& table) = 0;
    // The key given to the row the last insert wrote.
    virtual qint64 lastInsertId() const = 0;

    // A write transaction: waits for another writer as a write does. Throws DbError.
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    // --- The database as a whole.
    // Reads all of it once through the engine's own check; throws DbError when it finds damage.
    virtual void verify() = 0;
    // A copy of the whole database at path, complete or not at all: none when the progress stops
    // it (Cancelled). Throws DbError.
    virtual void backupTo(const QString& path, Progress& progress) = 0;
    // Protects the database with another key from now on. Throws DbError.
    virtual void rekey(const QString& newKey) = 0;

    // The highest key a table has given out (kept even when its row is deleted), and setting it
    // for a copy, so that a copied database never gives a key twice either.
    virtual qint64 keySequence(const QString& table) = 0;
    virtual void setKeySequence(const QString& table, qint64 highest) = 0;
    // Brings the engine's own bookkeeping up to date and gives space back (server only).
    virtual void compact() { throw DbError(QStringLiteral("数据文件的压缩请用“数据压缩”。")); }
    // Replaces the contents of the tables with those of a backup, whole or not at all (server).
    // Stopped by the progress, it is rolled back (Cancelled).
    virtual void restoreFrom(const QString&, const QStringList&, Progress&) {
        throw DbError(QStringLiteral("数据文件的恢复请用“数据恢复”。"));
    }
};

// The encrypted data file (SQLCipher). Opens an existing file, never creates one. Throws DbError.
std::unique_ptr<Connection> openFile(const QString& path, const QString& key);

// The database on a PostgreSQL server that source names; it must hold this system's tables
// unless for setting them up. Throws DbError.
std::unique_ptr<Connection> openServer(const DataSource& source, bool mustHoldTables = true);
// See Database::serverState.
Database::ServerState serverState(const DataSource& source, const QStringList& tables);
// Makes the domains and functions the translated statements stand on, in the running transaction
// of a server connection (openServer without tables).
void layFoundations(Connection& conn);

} // namespace engine
