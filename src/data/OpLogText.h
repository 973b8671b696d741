#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "data/Records.h"

class Database;
class DMForm;

// What the operations log says of a register's or a book's row: the function it belongs to (as
// the catalogue and the menus name it) and the row in the operator's words, its values as the
// lists print them: a booking "小明 大班 2024-05-17 合计 1000.00 退费 200.00"; a change the same
// followed by the fields that changed, each "保教费 800.00→900.00".
namespace oplog {

// One row as read, its columns in table order.
struct RowValues {
    QStringList columns;
    QList<QVariant> values;
    bool isEmpty() const { return columns.isEmpty(); }
    QVariant value(const QString& column) const;
};

// The function of a table's rows; empty for a table the store path does not log.
QString functionOf(const QString& table);

// The row of table whose [编号] is key; empty when there is none. Throws DbError.
RowValues readRow(Database& db, const QString& table, qint64 key);
// The statement readRow runs for table, to be compiled ahead.
QString readRowSql(const QString& table);

// The row, as the log names it.
QString describe(const QString& table, const RowValues& row);
// The row after a change, then what changed ("：保教费 800.00→900.00，备注 （空）→补交"), or "：未改动".
QString describeChange(const QString& table, const RowValues& before, const RowValues& after);

// What the log keeps of one write of the store path, read around it inside its transaction: the
// row as it was before a change or a deletion, then, once written, the log's row of it signed by
// the module's signer ("增加" the new row, "修改" the row and what changed, "删除" the row as it was;
// a statement over many rows as its note says).
class RowTrail {
public:
    struct Rows {
        int count;
    };
    // Reads the row a change or deletion is about to write. Throws DbError.
    RowTrail(DMForm& dm, RowWrite write);
    // After the write of one row (an insert's new key). Throws DbError.
    void append(qint64 key);
    // After a statement over many rows. Throws DbError.
    void append(Rows rows);

private:
    DMForm& dm_;
    RowWrite write_;
    RowValues before_;
};

// Runs one statement through ADOQ_change that changes the single row of a table without a key
// ([用户信息]) with, in the same transaction, its row in the log naming what changed; none when
// nothing did (the window saves at every closing). Returns the rows changed. Throws DbError.
int changeSingleRow(DMForm& dm, const QString& table, const QString& sql, const QVariantMap& params);

} // namespace oplog
