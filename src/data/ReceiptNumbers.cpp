#include "data/ReceiptNumbers.h"

#include "data/Database.h"

namespace receiptno {

QString Number::text() const {
    if (isNull()) return {};
    return QStringLiteral("No.%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(serial, 6, 10, QLatin1Char('0'));
}

QString timeText(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

namespace {

const QString kNextSerial = QStringLiteral("update [收据序号] set [序号]=[序号]+1 where [年份]=:nf");
const QString kFirstSerial = QStringLiteral("insert into [收据序号] ([年份],[序号]) values (:nf,1)");
const QString kSerial = QStringLiteral("select [序号] from [收据序号] where [年份]=:nf");
const QString kKeep = QStringLiteral("insert into [收据编号] ([收退费编号],[年份],[序号]) values (:bh,:nf,:xh)");

} // namespace

QStringList takeStatements() {
    return {kNextSerial, kSerial, kKeep};
}

Number take(Database& db, qint64 booking, const QDate& date) {
    if (!date.isValid()) throw DbError(QStringLiteral("收费日期不是有效的日期，不能编收据号。"));
    Transaction t(db);
    const QVariantMap year{{QStringLiteral("nf"), date.year()}};
    // Two computers booking at once are served one after the other: a write transaction holds the
    // file's write lock, or on a server the program's lock, from its beginning, so the serial read
    // below is the last one given and no two bookings begin a year.
    if (db.exec(kNextSerial, year) == 0) db.exec(kFirstSerial, year);
    const QueryResult r = db.select(kSerial, year);
    const Number n{date.year(), r.rows.value(0).value(0).toInt()};
    db.exec(kKeep, {{QStringLiteral("bh"), booking}, {QStringLiteral("nf"), n.year}, {QStringLiteral("xh"), n.serial}});
    t.commit();
    return n;
}

Number of(Database& db, qint64 booking) {
    const QueryResult r =
        db.select(QStringLiteral("select [年份],[序号] from [收据编号] where [收退费编号]=:bh"),
                  {{QStringLiteral("bh"), booking}});
    if (r.rows.isEmpty()) return {};
    return {r.rows[0].value(0).toInt(), r.rows[0].value(1).toInt()};
}

void voidFor(Database& db, qint64 booking, const QString& operatorName, const QDateTime& time) {
    const QVariantMap key{{QStringLiteral("bh"), booking}};
    Transaction t(db);
    const QueryResult r = db.select(
        QStringLiteral(
            "select [收据编号].[年份],[收据编号].[序号],[幼儿收退费].[日期],[幼儿收退费].[学生姓名],"
            "[幼儿收退费].[合计金额] from [收据编号] left join [幼儿收退费] on "
            "[幼儿收退费].[编号]=[收据编号].[收退费编号] where [收据编号].[收退费编号]=:bh"),
        key);
    if (r.rows.isEmpty()) return;
    const QList<QVariant>& row = r.rows.first();
    db.exec(QStringLiteral("insert into [作废收据] ([年份],[序号],[收退费编号],[日期],[学生姓名],[合计金额],"
                           "[操作人员],[时间]) values (:nf,:xh,:bh,:rq,:xm,:hj,:czry,:sj)"),
            {{QStringLiteral("nf"), row.value(0)},
             {QStringLiteral("xh"), row.value(1)},
             {QStringLiteral("bh"), booking},
             {QStringLiteral("rq"), row.value(2)},
             {QStringLiteral("xm"), row.value(3)},
             {QStringLiteral("hj"), row.value(4)},
             {QStringLiteral("czry"), operatorName},
             {QStringLiteral("sj"), timeText(time)}});
    db.exec(QStringLiteral("delete from [收据编号] where [收退费编号]=:bh"), key);
    t.commit();
}

} // namespace receiptno
