#pragma once

// The file engine's own pieces (SQLCipher), for the data layer's engine files only.

#include "data/Database.h"
#include "data/ValueEdge.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <sqlcipher/sqlite3.h>

class RowStore;

namespace sqlite {

valueedge::Trouble troubleOf(int code);
// The connection's last refusal, told as a refusal during work (DbBusyError when busy).
[[noreturn]] void failWork(sqlite3* db, int code = -1);
// The same told as why a whole-file operation failed.
[[noreturn]] void failFile(sqlite3* db, int code);

// Opens path with flags and applies the key; nothing is read yet. The connection waits for
// another program that holds the file as long as a write does. Throws DbError.
sqlite3* openKeyed(const QString& path, const QString& key, int flags);
// Runs statements without parameters; a refusal is one during work.
void execRaw(sqlite3* db, const char* sql);
// The same; a refusal is told as a whole-file operation's.
void execFile(sqlite3* db, const char* sql);
// Runs sql with text parameters bound in order (?1, ?2, ...).
void execBound(sqlite3* db, const char* sql, const QList<QByteArray>& params);
qint64 scalarInt(sqlite3* db, const QString& sql);
QHash<QString, qint64> rowCounts(sqlite3* db, const QStringList& tables);
// The engine's quick check over every page of an open file; never throws.
DamageCheck quickCheck(sqlite3* db, const QString& file);
// A path as the operator reads it.
QString shown(const QString& path);

// Column i of the current row as text.
QString columnText(sqlite3_stmt* st, int i);
// A parameter bound as its type is stored: money as cents, a date as its text, NULL for none.
void bindValue(sqlite3_stmt* st, int idx, const QVariant& v);
// Column i of the current row in the form of type (what engine::Prepared::read gives).
QVariant readValue(sqlite3_stmt* st, int i, FieldType type);
// readValue() into column of a row just appended to rows: the engine's own bytes and numbers.
void readStored(sqlite3_stmt* st, RowStore& rows, int row, int column, int i);

// A connection of its own for a whole-file operation; closes on leaving.
struct OwnConnection {
    sqlite3* db = nullptr;
    OwnConnection() = default;
    OwnConnection(const OwnConnection&) = delete;
    OwnConnection& operator=(const OwnConnection&) = delete;
    ~OwnConnection() {
        if (db) sqlite3_close_v2(db);
    }
};

} // namespace sqlite

// The file as a whole: made, copied, checked, compacted and settled beside the connection.
namespace sqlitefile {

void createFile(const QString& path, const QString& key, const QStringList& statements);
// A copy of the file's bytes as they stand between two writes, forced to disk and renamed into
// place; path is untouched when anything fails.
void backup(sqlite3* source, const QString& path, Progress& progress);
FileCheck validateFile(const QString& path, const QString& key, const QStringList& tables,
                       Progress& progress);
QHash<QString, qint64> compactFile(const QString& source, const QString& key, const QString& target,
                                   const QStringList& tables, Progress& progress);
void settle(const QString& path, const QString& key);
DamageCheck checkFile(const QString& path, const QString& key, Progress& progress);
QString journalOf(const QString& path);
bool removeFile(const QString& path);

} // namespace sqlitefile
