#pragma once

#include "core/Money.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class Database;
struct DataSource;

// Moving an installation's data between its data file and a server database, whole: every row of
// every table with its own key, the key counters, and a check of the copy by the row count of
// every table and the sum of every money column on both sides.
namespace databasecopy {

// What the check compares: per table, its rows and the sum of each money column.
struct Figures {
    qint64 rows = 0;
    QMap<QString, Money> sums;
    bool operator==(const Figures&) const = default;
};
using Report = QMap<QString, Figures>;

Report figures(Database& db, const QStringList& tables);

// Copies tables from one open database into another whose tables are empty, in to's running
// transaction, then compares the figures of both; throws DbError (naming the table and column
// that differ) when they are not the same. Returns the figures.
Report copyTables(Database& from, Database& to, const QStringList& tables);

// The data file of source copied into the empty server database target (made there with its
// tables). Nothing stays on the server when anything fails. Throws DbError.
Report toServer(const DataSource& file, const DataSource& target);
// The server database of source copied into a new data file at path (never over an existing
// one). No file is left when anything fails. Throws DbError.
Report toFile(const DataSource& server, const QString& path, const QString& key);

// The figures as lines for the operator: "[表] 行数，金额合计 …".
QStringList describe(const Report& report);

} // namespace databasecopy
