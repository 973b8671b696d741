#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// The server engine's dialect: a statement as the program writes it (SQLite's: [bracketed] names,
// ":name" parameters) turned into one the PostgreSQL server runs with the file's meaning. Only
// what the program's statements use is translated; anything else goes to the server as written
// and is refused there if the server does not know it.
namespace pgdialect {

struct Translation {
    QByteArray text;
    // The statement's first word in lower case (select, insert, …).
    QByteArray verb;
    // ":name" of $1, $2, … in order.
    QList<QByteArray> parameters;
    // Whether the statement gives back the key of the row it inserted (for lastInsertId()).
    bool returnsKey = false;
    // A statement that changes the tables themselves (create, alter, drop).
    bool changesTables = false;
};

// columnsOf(table): the columns of a table on the server, empty for no such table. A table with
// the system's own key [编号] has it for the file's row id; one without has a column "rowid" of
// its own (kRowId) that the server numbers, which "select *" leaves out as the file does.
Translation translate(const QString& sql, const std::function<QStringList(const QString&)>& columnsOf);

// The column that stands for the file's row id in a table without [编号].
inline constexpr const char* kRowId = "rowid";

// A name as a quoted identifier.
QByteArray quoted(const QString& name);

} // namespace pgdialect
