#pragma once

#include <QString>
#include <QStringList>

class Database;
struct DataSource;

namespace schema {

// The statements that make a new, empty database: every table, the single rows of
// [用户信息] and [提醒设置], the rights catalogue, and the super user with its initial password.
QStringList newDatabaseStatements(const QString& superUserPasswordHash);

// The tables of every database, in the order they are made.
QStringList tableNames();
// The tables every file of this system has held from the first (a backup must have them); the
// others are added by upgrade().
QStringList requiredTableNames();

// Brings an open file made by an earlier version up to date: adds the tables and rights that came
// later (the rights without a tick for every operator). Does nothing on a current file. Throws DbError.
void upgrade(Database& db);

// The names of every table's columns, each once.
QStringList columnNames();

// Whether a table's [编号] is its row key (INTEGER PRIMARY KEY AUTOINCREMENT, never reused).
bool numberedTable(const QString& table);

QString superUserName();
QString initialSuperUserPassword();

// Writes a new database at path (refusing to overwrite); creates the folder when needed.
void createNewDatabase(const QString& path, const QString& key);

// Makes the tables and first rows on the empty server database a source names. Throws DbError.
void setUpServer(const DataSource& source);

} // namespace schema
