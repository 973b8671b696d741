#pragma once

#include "core/Progress.h"
#include "data/DbError.h"
#include "data/Source.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Connection;
class Prepared;
} // namespace engine
class RowStore;

enum class FieldType { Text, Integer, Money, Date, Boolean, Real, Unknown };

struct QueryResult {
    QStringList columns;
    QList<FieldType> types;
    QList<QList<QVariant>> rows;
};

// Our own files carry this application id, so that any other file is refused.
constexpr int kApplicationId = 0x545A5645;
constexpr int kSchemaVersion = 1;

class Database;

// What checking a database file on its own found.
struct FileCheck {
    // Empty when the file is sound; otherwise why it is refused, in the operator's language.
    QString problem;
    // Rows of each table asked for.
    QHash<QString, qint64> rows;
    bool ok() const { return problem.isEmpty(); }
};

// What the engine's check of a whole file found. Only a check that ran to its end can find damage;
// one that could not run says why (another program holds the file, the disk cannot be read).
struct DamageCheck {
    enum class Result { Sound, Damaged, Busy, Unreadable };
    Result result = Result::Sound;
    // What the operator is told; empty when the file is sound.
    QString message;
    bool sound() const { return result == Result::Sound; }
};

// A prepared statement for reuse in loops (bind, step, reset).
class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    ~Statement();

    // Binds by name (":bjmc" or "bjmc"); a name the statement does not have is refused with a
    // DbError naming it. A value written into or compared with a money column is bound as exact
    // cents and one for a date column as yyyy-mm-dd; what cannot be read so is refused with a
    // DbError naming the column. Other values take their own type. A bound value stays for the
    // next run until reset().
    void bind(const QString& name, const QVariant& value);
    void bindAll(const QVariantMap& params);
    // Runs a statement without a result to its end and resets it for the next use.
    int execute();
    // Steps once; true while there is a row. A statement with a parameter left without a value
    // is refused, naming the parameter, before it runs.
    bool step();
    QVariant column(int i) const;
    // The current row's columns from first on into row of rows (a row just appended: every value
    // NULL), column i as rows' column i - first, of the types given there: what column() gives,
    // without a QVariant on the way.
    void readRow(RowStore& rows, int row, int first) const;
    int columnCount() const;
    QString columnName(int i) const;
    // The declared type of a plain column; for an expression over money columns (a sum, a
    // negation) Money as well.
    FieldType columnType(int i) const;
    void reset();

private:
    friend class Database;
    struct Typing;
    Statement(std::unique_ptr<engine::Prepared> impl, std::shared_ptr<const Typing> typing);
    void checkBound();
    std::unique_ptr<engine::Prepared> impl_;
    std::shared_ptr<const Typing> typing_;
    // Which parameters have a value (by number, from 1), and whether a run has begun.
    std::vector<bool> bound_;
    bool running_ = false;
};

// The one connection to the data ("mainADOC"): the encrypted data file, or a database on a
// PostgreSQL server when the source names one. What is engine-specific stands behind
// engine::Connection (Engine.h); the static whole-file operations below are the file engine's.
// Statements may use month_age(birth, day): the month age of dates::monthAge, NULL without a date.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Only while closed.
    void setFile(const QString& path);
    void setKey(const QString& key);
    void setSource(const DataSource& source);
    QString file() const { return source_.file; }
    const DataSource& source() const { return source_; }
    // Whether the data is on a database server (several computers share it) rather than in the file.
    bool onServer() const { return source_.onServer(); }

    // Opens an existing file (never creates one); applies the key and checks that it reads.
    // Opening an open connection does nothing. Throws DbError with the engine's message. Like a
    // write, it waits a few seconds for another program that holds the file, then throws a
    // DbBusyError; a connection whose opening found the file busy so opens again at its next use.
    void open();
    void close();
    bool isOpen() const { return conn_ != nullptr; }
    // Reads the whole open file once through the engine's quick check; throws a DbError that
    // names the file when it finds damage, a DbBusyError when another program kept it from running.
    void verify();
    // The same check on a file through a connection of its own (read only; it may run on another
    // thread while this connection is in use), waiting for another program as a write does. The
    // progress hears from the check now and then; stopped there, it throws Cancelled.
    static DamageCheck checkForDamage(const QString& path, const QString& key,
                                      Progress& progress = Progress::none());
    // Its message alone: empty when the file is sound.
    static QString checkFile(const QString& path, const QString& key);
    // The same for the data file of a source; a server keeps its own files sound.
    static DamageCheck checkForDamage(const DataSource& source);
    // The same for a backup copy: a copy of the data file opened with the source's key, or a
    // server's archive that its tool reads to the end.
    static DamageCheck checkBackup(const DataSource& source, const QString& path,
                                   Progress& progress = Progress::none());
    // Gives the open file a new key (the whole file is encrypted again). Throws DbError.
    void rekey(const QString& newKey);

    int exec(const QString& sql, const QVariantMap& params = {});
    QueryResult select(const QString& sql, const QVariantMap& params = {});
    Statement prepare(const QString& sql);
    qint64 lastInsertId() const;
    bool inTransaction() const;

    // Creates a new keyed file with the given statements run in one transaction; refuses to overwrite.
    // The file is readable by its owner only.
    static void createFile(const QString& path, const QString& key, const QStringList& statements);

    // --- The file as a whole. Nothing copies the data file with ordinary file calls while a
    // connection holds it: closing any descriptor of it would drop the engine's locks.

    // Writes a copy of the open database to path: the file's encrypted bytes as they stand between
    // two writes (a read holds other writers off meanwhile), read through the engine's own handle
    // of the file, under a temporary name in the same folder, forced to disk, then renamed into
    // place (owner-only). The copy opens with this connection's key. path is untouched when
    // anything fails or the progress stops it (Cancelled). Throws DbError.
    void backupTo(const QString& path, Progress& progress = Progress::none());

    // Opens path on its own, read-only, with key, and checks it: it reads with the key, the
    // integrity check answers exactly "ok", it carries our application id and holds every table
    // named; counts the rows of those tables. Throws only Cancelled, when the progress stops it.
    static FileCheck validateFile(const QString& path, const QString& key, const QStringList& tables,
                                  Progress& progress = Progress::none());

    // Writes a compact copy of source into target with the engine's export (any earlier target is
    // removed first), holding source under an exclusive lock while it reads: a file held by another
    // connection or program gives DbBusyError. The copy gets source's application id and version
    // and is forced to disk. The progress hears now and then how much of the copy is written; stopped
    // there, the copy is removed and Cancelled thrown. Returns the rows of each of tables in source,
    // read under the same lock. Throws DbError.
    static QHash<QString, qint64> compactFile(const QString& source, const QString& key,
                                              const QString& target, const QStringList& tables,
                                              Progress& progress = Progress::none());

    // --- The server's database as a whole (onServer()).

    // Gives the server its own bookkeeping afresh (statistics, space of deleted rows). Throws DbError.
    void compact();
    // Replaces the rows of every table named with those of a server backup (a pg_dump archive)
    // in one transaction: the old rows stay until the backup's are all in; a table the backup
    // does not hold is left empty; stopped by the progress, nothing changed (Cancelled). Throws
    // DbError.
    void restoreFrom(const QString& archive, const QStringList& tables,
                     Progress& progress = Progress::none());
    // Whether a backup file is a server's (a pg_dump archive) rather than a copy of a data file.
    static bool isServerBackup(const QString& path);
    // Checks a server backup: an archive pg_restore reads that holds every table named.
    static FileCheck validateServerBackup(const DataSource& source, const QString& path,
                                          const QStringList& tables);

    enum class ServerState { Empty, Ours };
    // What the database the source names holds: nothing of this system, or its tables. Throws
    // DbError when it cannot be reached, or holds some of the tables but not all.
    static ServerState serverState(const DataSource& source, const QStringList& tables);
    // Makes this system's tables on an empty server database with statements in one transaction;
    // fill, when given, works on the new tables in the same transaction (a copy of a data file),
    // so that a failure leaves the database as empty as it was.
    static void setUpServer(const DataSource& source, const QStringList& statements,
                            const std::function<void(Database&)>& fill = {});

    // The highest key a table has given out, and setting it (copies between databases).
    qint64 keySequence(const QString& table);
    void setKeySequence(const QString& table, qint64 highest);

    // Rolls back what an interrupted write left in the journal beside path (reading the file once
    // with its key does that). Throws DbError when the file cannot be read.
    static void settle(const QString& path, const QString& key);
    // The journal the engine keeps beside a file while it writes.
    static QString journalOf(const QString& path);
    // Removes a database file and its journal; true when neither is left.
    static bool removeFile(const QString& path);

    // The declared type of a table's column (Unknown when there is no such column).
    FieldType columnType(const QString& table, const QString& column);

private:
    friend class Transaction;
    // The open connection; one whose opening found the file busy is opened again first.
    engine::Connection& connection();
    std::shared_ptr<const Statement::Typing> typing(const QString& sql, const engine::Prepared& st);
    DataSource source_;
    std::unique_ptr<engine::Connection> conn_;
    bool openAgain_ = false;
    QHash<QString, QHash<QString, FieldType>> tableTypes_;
    QHash<QString, std::shared_ptr<const Statement::Typing>> typings_;
};

// Rolls back in its destructor unless commit() was called. Inside a running transaction it does nothing.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool owner_ = false;
    bool done_ = false;
};

FieldType fieldTypeFromDeclared(const QString& declared);
