#include "data/ClosedMonths.h"

#include "core/Dates.h"

#include "data/Database.h"
#include "data/OpLog.h"

namespace closedmonths {

namespace {

QDate firstDay(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}

// A month as stored (yyyy-mm): its first day. Read by hand, as every write asks for the last
// closed month and Qt's format parser costs more than the rest of the check.
QDate monthOf(const QString& text) {
    return dates::fromText(text + QStringLiteral("-01"));
}

QString timeText(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

const QStringList& books() {
    static const QStringList b = {QStringLiteral("幼儿收退费"), QStringLiteral("教工工资"),
                                  QStringLiteral("支付佣金"), QStringLiteral("其它收支"),
                                  QStringLiteral("借贷登记")};
    return b;
}

QString monthText(const QDate& day) {
    return day.toString(QStringLiteral("yyyy-MM"));
}

QString refusalText(const QDate& month) {
    return QStringLiteral("%1 已月结，不能增加、修改或删除该月的记录。").arg(monthText(month));
}

QList<Closing> closings(Database& db) {
    QList<Closing> out;
    for (const auto& row :
         db.select(QStringLiteral("select [月份],[操作人员],[时间] from [月结] order by [月份] desc")).rows)
        out.append({monthOf(row.value(0).toString()), row.value(1).toString(), row.value(2).toString()});
    return out;
}

namespace {

const QString kLastClosed = QStringLiteral("select max([月份]) from [月结]");

} // namespace

QStringList writeCheckStatements() {
    return {kLastClosed};
}

QDate lastClosed(Database& db) {
    const QueryResult r = db.select(kLastClosed);
    return r.rows.isEmpty() ? QDate() : monthOf(r.rows[0].value(0).toString());
}

bool isClosed(Database& db, const QDate& day) {
    const QDate last = lastClosed(db);
    return last.isValid() && day.isValid() && firstDay(day) <= last;
}

void refuseWrite(Database& db, const RowWrite& write) {
    if (!books().contains(write.table)) return;
    const QDate last = lastClosed(db);
    if (!last.isValid()) return;
    auto refuse = [&](const QDate& day) {
        if (day.isValid() && firstDay(day) <= last) throw MonthClosedError(refusalText(day));
    };
    if (write.kind != RowWrite::Kind::Delete) refuse(write.date);
    if (write.kind == RowWrite::Kind::Insert) return;
    if (write.key == 0) throw MonthClosedError(refusalText(last));
    const QueryResult r =
        db.select(QStringLiteral("select [日期] from [%1] where [编号]=:bh").arg(write.table),
                  {{QStringLiteral("bh"), write.key}});
    if (!r.rows.isEmpty()) refuse(r.rows[0].value(0).toDate());
}

QDate nextToClose(Database& db, const QDate& today) {
    const QDate last = lastClosed(db);
    return last.isValid() ? last.addMonths(1) : firstDay(today).addMonths(-1);
}

QString closeRefusal(Database& db, const QDate& month, const QDate& today) {
    const QDate m = firstDay(month);
    if (!m.isValid()) return QStringLiteral("请选择要月结的月份！");
    if (m > firstDay(today)) return QStringLiteral("%1 还没有到，不能月结！").arg(monthText(m));
    const QDate last = lastClosed(db);
    if (last.isValid() && m <= last) return QStringLiteral("%1 已经月结过了！").arg(monthText(m));
    if (last.isValid() && m != last.addMonths(1))
        return QStringLiteral("月结要按月份顺序进行：%1 已月结，下一个要月结的月份是 %2。")
            .arg(monthText(last), monthText(last.addMonths(1)));
    return {};
}

void close(Database& db, const QDate& month, const QDate& today, const QString& operatorName,
           const QDateTime& time) {
    // The rule read again under the write lock; two computers closing the same month at once
    // are kept apart by the month's unique index.
    Transaction t(db);
    if (const QString refusal = closeRefusal(db, month, today); !refusal.isEmpty()) throw DbError(refusal);
    db.exec(QStringLiteral("insert into [月结] ([月份],[操作人员],[时间]) values (:yf,:czry,:sj)"),
            {{QStringLiteral("yf"), monthText(month)},
             {QStringLiteral("czry"), operatorName},
             {QStringLiteral("sj"), timeText(time)}});
    oplog::append(db, operatorName, time, {QStringLiteral("月结"), QStringLiteral("月结"), monthText(month)});
    t.commit();
}

QDate reopenLast(Database& db, const QString& operatorName, const QDateTime& time) {
    Transaction t(db);
    const QDate last = lastClosed(db);
    if (!last.isValid()) throw DbError(QStringLiteral("没有已月结的月份。"));
    db.exec(QStringLiteral("delete from [月结] where [月份]=:yf"), {{QStringLiteral("yf"), monthText(last)}});
    oplog::append(db, operatorName, time,
                  {QStringLiteral("月结"), QStringLiteral("取消月结"), monthText(last)});
    t.commit();
    return last;
}

} // namespace closedmonths
