#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

class DMForm;
class Dataset;

// A record refused before it is written: what the operator is told, and the column whose box
// takes the focus; the box's icon is an error's unless the record says otherwise (a person not
// yet picked at a desk is a reminder, not an error).
struct Refusal {
    enum class Icon { Error, Information, Warning };
    QString column;
    QString message;
    Icon icon = Icon::Error;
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

// The store path: every insert, change and deletion of a register's or a book's rows goes
// through storeRecord, removeRecord or changeRows, and these through one point in Records.cpp,
// each write in one transaction (or the caller's). What every such write must pass before it is
// made (a month closed to bookings) and what it leaves beside it in the same transaction (the
// operations log) belong at that point and nowhere else.
// What the operations log says of a statement over many rows: what it did in the operator's
// words ("班级名称 小班→大班"), followed by the rows it wrote. The function and the action are the
// table's and the kind's ("修改", "删除") unless named. A statement that wrote no row leaves no
// row in the log unless evenIfNone (the operator's cleanup of an empty table is still told).
struct RowsNote {
    QString what;
    QString function = {};
    QString action = {};
    bool evenIfNone = false;
};

struct RowWrite {
    enum class Kind { Insert, Update, Delete };
    Kind kind;
    QString table;
    // The row written; 0 for an insert and for a statement over many rows.
    qint64 key = 0;
    // The date the row is written with (a book's [日期]); none for a deletion or many rows.
    QDate date = {};
    // A statement over many rows: what the log says of it.
    RowsNote note = {};
};

// Writes one record through ADOQ_change: a new row when key is 0, else the row whose [编号] is
// key. values are by parameter name. Returns the row's key. Throws DbError.
qint64 storeRecord(DMForm& dm, const RecordTable& table, const QVariantMap& values, qint64 key);
// Deletes the row of table whose [编号] is key. Throws DbError.
void removeRecord(DMForm& dm, const QString& table, qint64 key);
// Deletes a list's current row (by its [编号], in the list's table) and takes it out of the rows
// read; nothing on an empty list. Throws DbError.
void removeCurrent(DMForm& dm, Dataset& list);
// Runs one statement that changes (Update) or deletes (Delete) many rows of table at once: a
// class renamed for its children, the children of a class deleted. Returns the rows it wrote.
// Throws DbError.
int changeRows(DMForm& dm, RowWrite::Kind kind, const QString& table, const QString& sql,
               const QVariantMap& params, const RowsNote& note);

// Runs a lookup query (a standard by name, a staff number, an item's type) with its parameters and
// gives its first row by column, or nothing when it returns no row; the query is closed again.
// Throws DbError.
std::optional<QVariantMap> firstRow(Dataset& query, const QVariantMap& params);
