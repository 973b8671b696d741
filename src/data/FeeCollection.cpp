#include "data/FeeCollection.h"

#include "data/Database.h"
#include "data/Periods.h"

namespace feecollection {

QString dueCondition() {
    return QStringLiteral("coalesce([学生档案].[收费标准],'')<>''");
}

QString payingCondition() {
    return QStringLiteral("[幼儿收退费].[合计金额]>0");
}

QStringList matchConditions() {
    return {
        QStringLiteral("[幼儿收退费].[学号]<>'' and [幼儿收退费].[学号]=[学生档案].[学号]"),
        QStringLiteral(
            "coalesce([幼儿收退费].[学号],'')='' and [幼儿收退费].[学生姓名]=[学生档案].[姓名] and "
            "[幼儿收退费].[班级名称]=[学生档案].[班级名称]"),
    };
}

QString dueCountSql() {
    return QStringLiteral("select count(*) from [学生档案] where ") + dueCondition();
}

int dueCount(Database& db) {
    const QueryResult r = db.select(dueCountSql());
    return r.rows.isEmpty() ? 0 : r.rows.first().value(0).toInt();
}

std::pair<QString, QVariantMap> payingCountsSql(const QList<std::pair<QDate, QDate>>& periods) {
    const periods::Buckets b = periods::buckets(QStringLiteral("[幼儿收退费].[日期]"), periods);
    // Each child once per period, whichever way and however often it paid: the union of the two
    // matches keeps distinct (child, period) pairs.
    QStringList parts;
    for (const QString& match : matchConditions())
        parts << QStringLiteral("select [学生档案].[编号] as [幼儿],%1 as [期] from [学生档案] inner join "
                                "[幼儿收退费] on %2 where %3 and %4 and %5")
                     .arg(b.expression, match, b.within, payingCondition(), dueCondition());
    return {QStringLiteral("select [期],count(*) from (") + parts.join(QStringLiteral(" union ")) +
                QStringLiteral(") [缴费] group by [期]"),
            b.params};
}

QList<int> payingCounts(Database& db, const QList<std::pair<QDate, QDate>>& periods) {
    QList<int> out(periods.size(), 0);
    if (periods.isEmpty()) return out;
    const auto [sql, params] = payingCountsSql(periods);
    const QueryResult r = db.select(sql, params);
    for (const auto& row : r.rows) {
        if (row.value(0).isNull()) continue;
        const int period = row.value(0).toInt();
        if (period >= 0 && period < out.size()) out[period] = row.value(1).toInt();
    }
    return out;
}

} // namespace feecollection
