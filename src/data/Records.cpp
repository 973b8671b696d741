#include "data/Records.h"

#include "data/ClosedMonths.h"
#include "data/DMForm.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/OpLogText.h"

#include <QtGlobal>

RecordTable::RecordTable(QString table, QList<Column> columns)
    : table_(std::move(table)), columns_(std::move(columns)) {}

QString RecordTable::insertSql() const {
    QStringList cols, params;
    for (const Column& c : columns_) {
        cols << QLatin1Char('[') + c.column + QLatin1Char(']');
        params << QLatin1Char(':') + c.param;
    }
    return QStringLiteral("insert into [%1] (%2) values (%3)")
        .arg(table_, cols.join(QLatin1Char(',')), params.join(QLatin1Char(',')));
}

QString RecordTable::updateSql() const {
    QStringList sets;
    for (const Column& c : columns_)
        sets << QStringLiteral("[%1]=:%2").arg(c.column, c.param);
    return QStringLiteral("update [%1] set %2 where [编号]=:bh").arg(table_, sets.join(QLatin1Char(',')));
}

namespace {

// The one point every write of a register's or a book's rows passes (see RowWrite).
// Its row in the operations log goes into the same transaction: the write and its row are kept
// together or not at all. rowOf tells the row written from the write's result (an insert's key).
template <class F, class R> auto written(DMForm& dm, const RowWrite& w, F&& write, R&& rowOf) {
    Transaction t(dm.mainADOC);
    // Inside the write's transaction, so that a month closed meanwhile on another computer counts.
    closedmonths::refuseWrite(dm.mainADOC, w);
    oplog::RowTrail trail(dm, w);
    auto result = write();
    trail.append(rowOf(result));
    t.commit();
    return result;
}

// The date a record is written with: its [日期] column's value.
QDate dateWritten(const RecordTable& table, const QVariantMap& values) {
    for (const RecordTable::Column& c : table.columns())
        if (c.column == QStringLiteral("日期")) return values.value(c.param).toDate();
    return {};
}

} // namespace

qint64 storeRecord(DMForm& dm, const RecordTable& table, const QVariantMap& values, qint64 key) {
    if (key == 0)
        return written(
            dm, {RowWrite::Kind::Insert, table.table(), 0, dateWritten(table, values)},
            [&] {
                dm.change(table.insertSql(), values);
                return dm.mainADOC.lastInsertId();
            },
            [](qint64 newKey) { return newKey; });
    QVariantMap p = values;
    p.insert(QStringLiteral("bh"), key);
    return written(
        dm, {RowWrite::Kind::Update, table.table(), key, dateWritten(table, values)},
        [&] {
            // Another computer may have deleted the row meanwhile.
            if (dm.change(table.updateSql(), p) == 0) throw DbError(goneMessage(false));
            return key;
        },
        [key](qint64) { return key; });
}

void removeRecord(DMForm& dm, const QString& table, qint64 key) {
    written(
        dm, {RowWrite::Kind::Delete, table, key},
        [&] {
            const int n = dm.change(QStringLiteral("delete from [%1] where [编号]=:bh").arg(table),
                                    {{QStringLiteral("bh"), key}});
            if (n == 0) throw DbError(goneMessage(true));
            return n;
        },
        [key](int) { return key; });
}

void removeCurrent(DMForm& dm, Dataset& list) {
    const QVariant key = list.field(QStringLiteral("编号"));
    if (!list.isOpen() || key.isNull()) return;
    if (list.table().isEmpty()) throw DbError(QStringLiteral("%1 不能删除记录。").arg(list.name()));
    removeRecord(dm, list.table(), key.toLongLong());
    list.dropCurrent();
}

int changeRows(DMForm& dm, RowWrite::Kind kind, const QString& table, const QString& sql,
               const QVariantMap& params, const RowsNote& note) {
    return written(
        dm, {kind, table, 0, {}, note}, [&] { return dm.change(sql, params); },
        [](int rows) { return oplog::RowTrail::Rows{rows}; });
}

std::optional<QVariantMap> firstRow(Dataset& query, const QVariantMap& params) {
    query.close();
    for (auto it = params.begin(); it != params.end(); ++it)
        query.setParam(it.key(), it.value());
    query.open();
    std::optional<QVariantMap> row;
    if (query.recordCount() > 0) {
        row.emplace();
        for (const QString& column : query.fieldNames())
            row->insert(column, query.field(column));
    }
    query.close();
    return row;
}
