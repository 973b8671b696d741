#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

class DMForm;
class Dataset;

// A record refused before it is written: what the operator is told, and the column whose box
// takes the focus.
struct Refusal {
    QString column;
    QString message;
};
using Check = std::optional<Refusal>;

// The columns one kind of record writes, each with its statement parameter, in table order; the
// insert and update statements follow from them.
class RecordTable {
public:
    struct Column {
        QString column;
        QString param;
    };
    RecordTable(QString table, QList<Column> columns);

    const QString& table() const { return table_; }
    const QList<Column>& columns() const { return columns_; }
    // insert into [T] ([a],[b]) values (:pa,:pb)
    QString insertSql() const;
    // update [T] set [a]=:pa,[b]=:pb where [编号]=:bh
    QString updateSql() const;

private:
    QString table_;
    QList<Column> columns_;
};

// Writes one record through ADOQ_change: a new row when key is 0, else the row whose [编号] is
// key. values are by parameter name. Returns the row's key. Throws DbError.
qint64 storeRecord(DMForm& dm, const RecordTable& table, const QVariantMap& values, qint64 key);

// Runs a lookup query (a standard by name, a staff number, an item's type) with its parameters and
// gives its first row by column, or nothing when it returns no row; the query is closed again.
// Throws DbError.
std::optional<QVariantMap> firstRow(Dataset& query, const QVariantMap& params);
