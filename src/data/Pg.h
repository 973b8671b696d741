#pragma once

// The server engine's own pieces (libpq), for the data layer's engine files only.

#include "core/Progress.h"
#include "data/Source.h"
#include "data/ValueEdge.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <libpq-fe.h>
#include <vector>

namespace pg {

// The connection parameters of a setting, ready for the server and for its tools.
struct Params {
    std::vector<QByteArray> keys;
    std::vector<QByteArray> values;
    // The password in use (from the connection string or the settings), to keep it out of texts.
    QString password;
    // What the operator may read of it.
    QString shown;
    // The connection string for pg_dump and pg_restore: without the password, which goes to them
    // through a passfile of their own.
    QString forTools;
    QString tools;
};
// Throws DbError when the connection string cannot be read.
Params params(const DataSource& source);
// A new connection; throws DbError (the server cannot be reached, refuses the login, …).
PGconn* connect(const Params& p);

// A text with the password taken out.
QString scrub(QString text, const QString& password);
valueedge::Trouble troubleOf(const QByteArray& sqlstate);
// The refusal of a result (or of the connection when there is none).
[[noreturn]] void fail(PGconn* conn, const PGresult* res, const QString& password,
                       bool wholeDatabase = false);

// Frees its result.
struct Result {
    PGresult* r = nullptr;
    explicit Result(PGresult* res = nullptr) : r(res) {}
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    ~Result() { PQclear(r); }
    void reset(PGresult* res) {
        PQclear(r);
        r = res;
    }
    bool ok() const {
        const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
};
// Runs statements without parameters; throws DbError.
void exec(PGconn* conn, const QByteArray& sql, const QString& password);
// The first value of the first row, as text (empty for NULL or no row).
QString scalar(PGconn* conn, const QByteArray& sql, const QList<QByteArray>& args, const QString& password);

// The highest key a table's counter has given, 0 when it has none or gave none yet; and setting
// it (never below the highest key in the table).
qint64 keySequence(PGconn* conn, const QString& table, const QString& password);
void setKeySequence(PGconn* conn, const QString& table, qint64 highest, const QString& password);

} // namespace pg

// The server's database as a whole: set up, copied out with pg_dump and back in.
namespace pgserver {

// The domains and functions the translated statements rely on.
QStringList foundations();
// Writes a pg_dump archive of the database to path (owner-only, under a temporary name first).
void dump(const pg::Params& p, const QString& path, Progress& progress);
// The tables a pg_dump archive holds data for; throws DbError when it is no such archive.
QStringList archivedTables(const pg::Params& p, const QString& path);
// The rows an archive holds of each of its tables; throws DbError when it is no such archive or
// cannot be read to its end.
QHash<QString, qint64> archivedRows(const pg::Params& p, const QString& path);
// Replaces every table's rows with the archive's, in one transaction of conn; its share told by the
// tables loaded, rolled back when the progress stops it (Cancelled).
void restore(PGconn* conn, const pg::Params& p, const QString& path, const QStringList& tables,
             Progress& progress);

} // namespace pgserver
