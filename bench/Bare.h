#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

struct sqlite3;

// The bare way: the engine's C API and nothing of the program's. Values come out by their storage
// class (integer, real, text, blob, NULL), as any program reading the file would get them.
namespace bench::bare {

struct Table {
    QStringList columns;
    QList<QList<QVariant>> rows;
    int column(const QString& name) const { return int(columns.indexOf(name)); }
};

Table select(sqlite3* db, const QString& sql);
void exec(sqlite3* db, const QString& sql);

} // namespace bench::bare
