#include "data/Records.h"

#include "data/DMForm.h"
#include "data/Dataset.h"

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

qint64 storeRecord(DMForm& dm, const RecordTable& table, const QVariantMap& values, qint64 key) {
    if (key == 0) {
        dm.change(table.insertSql(), values);
        return dm.mainADOC.lastInsertId();
    }
    QVariantMap p = values;
    p.insert(QStringLiteral("bh"), key);
    if (dm.change(table.updateSql(), p) == 0) throw DbError(goneMessage(false));
    return key;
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
