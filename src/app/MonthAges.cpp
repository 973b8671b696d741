#include "app/MonthAges.h"

#include "data/DMForm.h"
#include "data/Records.h"

int updateMonthAges(DMForm& dm, const QDate& today, Progress& progress) {
    // One statement over the table: the engine reads and writes each row once, and only the rows
    // whose age has changed are written. It runs over one slice of keys after the other, each
    // read along the table's own order, all in one transaction.
    constexpr qint64 kSlice = 4096;
    Transaction tx(dm.mainADOC);
    const QueryResult keys =
        dm.mainADOC.select(QStringLiteral("select min([编号]),max([编号]) from [学生档案]"));
    const qint64 low = keys.rows.value(0).value(0).toLongLong();
    const qint64 high = keys.rows.value(0).value(1).toLongLong();
    const QString sql = QStringLiteral(
        "update [学生档案] set [月龄]=month_age([出生年月],:today) "
        "where [编号]>=:low and [编号]<=:high and month_age([出生年月],:today) is not null and "
        "[月龄] is not month_age([出生年月],:today)");
    int changed = 0;
    progress.share(0, high - low + 1);
    for (qint64 from = low; from <= high; from += kSlice) {
        const qint64 to = qMin(high, from + kSlice - 1);
        changed += changeRows(
            dm, RowWrite::Kind::Update, QStringLiteral("学生档案"), sql,
            {{QStringLiteral("today"), today}, {QStringLiteral("low"), from}, {QStringLiteral("high"), to}},
            {QStringLiteral("月龄按 %1 重算").arg(today.toString(QStringLiteral("yyyy-MM-dd")))});
        progress.share(to - low + 1, high - low + 1);
    }
    tx.commit();
    return changed;
}
