#include "accounts/MealRefund.h"

#include "accounts/Fees.h"
#include "data/AttendanceBook.h"
#include "data/BookItems.h"
#include "data/DMForm.h"

#include <QHash>

namespace mealrefund {

namespace {

QDate firstDay(const QDate& month) {
    return QDate(month.year(), month.month(), 1);
}

QString monthText(const QDate& month) {
    return month.toString(QStringLiteral("yyyy-MM"));
}

// A child's identity: its number, or without one its name in its class.
QString identity(const QString& number, const QString& name, const QString& className) {
    return number.isEmpty() ? QStringLiteral("@%1@%2").arg(className, name) : QLatin1Char('#') + number;
}

struct Refunded {
    QDate day;
    Money amount;
    qint64 booking = 0; // 0 when the booking has been deleted since
};

// The refunds already made for the month, by child.
QHash<QString, Refunded> refunded(Database& db, const QDate& month) {
    QHash<QString, Refunded> out;
    const QueryResult r = db.select(
        QStringLiteral(
            "select [伙食费退费记录].[学号],[伙食费退费记录].[姓名],[伙食费退费记录].[班级名称],"
            "[伙食费退费记录].[日期],[伙食费退费记录].[退费],[幼儿收退费].[编号] from [伙食费退费记录] "
            "left join [幼儿收退费] on [幼儿收退费].[编号]=[伙食费退费记录].[收退费编号] where "
            "[伙食费退费记录].[月份]=:yf"),
        {{QStringLiteral("yf"), firstDay(month)}});
    for (const auto& row : r.rows)
        out.insert(identity(row.value(0).toString(), row.value(1).toString(), row.value(2).toString()),
                   {row.value(3).toDate(), row.value(4).value<Money>(), row.value(5).toLongLong()});
    return out;
}

} // namespace

Money amount(int away, Money meal, int schoolDays) {
    if (away <= 0 || schoolDays <= 0) return Money();
    const bool negative = meal.cents() < 0;
    const std::int64_t cents = negative ? -meal.cents() : meal.cents();
    // away × cents ÷ days without a product that could overflow: cents = q × days + r.
    const std::int64_t q = cents / schoolDays, r = cents % schoolDays;
    std::int64_t result = q * away + (r * away) / schoolDays;
    if (2 * ((r * away) % schoolDays) >= schoolDays) ++result;
    return Money::fromCents(negative ? -result : result);
}

QString remark(const QDate& month, int away) {
    return QStringLiteral("%1 缺勤 %2 天退伙食费").arg(monthText(month)).arg(away);
}

QList<MealRefundLine> lines(DMForm& dm, const QString& className, const QDate& month) {
    Database& db = dm.mainADOC;
    const attendance::MonthTallies tallies = attendance::monthTallies(db, className, month);

    struct Child {
        QString className, standard;
    };
    QHash<QString, Child> register_;
    const QDate first = firstDay(month), last = first.addMonths(1).addDays(-1);
    for (const auto& row :
         db.select(QStringLiteral(
                       "select [学号],[姓名],[班级名称],[收费标准] from [学生档案] where [班级名称]=:bjmc "
                       "or [学号] in (select [学号] from [幼儿考勤] where [班级名称]=:bjmc and "
                       "[日期]>=:rq1 and [日期]<=:rq2 and [学号]<>'')"),
                   {{QStringLiteral("bjmc"), className},
                    {QStringLiteral("rq1"), first},
                    {QStringLiteral("rq2"), last}})
             .rows) {
        const QString number = row.value(0).toString().trimmed();
        const QString cls = row.value(2).toString();
        // Without a number only a child of this class can be the one of its attendance.
        if (number.isEmpty() && cls != className) continue;
        const QString id =
            identity(number, row.value(1).toString().trimmed(), number.isEmpty() ? className : cls);
        if (!register_.contains(id)) register_.insert(id, {cls, row.value(3).toString()});
    }
    QHash<QString, Money> meals;
    for (const auto& row : db.select(QStringLiteral("select [标准名称],[伙食费] from [收费标准]")).rows)
        if (!meals.contains(row.value(0).toString()))
            meals.insert(row.value(0).toString(), row.value(1).value<Money>());
    const QHash<QString, Refunded> done = refunded(db, month);

    QList<MealRefundLine> out;
    for (const attendance::Tally& t : tallies.children) {
        if (t.away() == 0) continue;
        MealRefundLine l;
        l.number = t.child.number;
        l.name = t.child.name;
        l.className = className;
        l.away = t.away();
        l.schoolDays = tallies.schoolDays;
        const QString id = identity(l.number, l.name, className);
        const auto child = register_.constFind(id);
        const bool known = child != register_.constEnd();
        if (known) {
            l.bookedClass = child->className;
            l.standard = child->standard.trimmed();
            if (meals.contains(l.standard)) l.mealFee = meals.value(l.standard);
        }
        if (const auto d = done.constFind(id); d != done.constEnd() && d->booking != 0) {
            l.amount = d->amount;
            l.note = QStringLiteral("已于 %1 退费").arg(d->day.toString(Qt::ISODate));
        } else if (!known) {
            l.note = QStringLiteral("幼儿档案中没有这名幼儿");
        } else if (l.standard.isEmpty()) {
            l.note = QStringLiteral("没有收费标准");
        } else if (!meals.contains(l.standard)) {
            l.note = QStringLiteral("收费标准“%1”已不存在").arg(l.standard);
        } else {
            l.amount = amount(l.away, l.mealFee, l.schoolDays);
            if (l.amount <= Money()) l.note = QStringLiteral("伙食费为 0");
        }
        out << l;
    }
    return out;
}

Result book(DMForm& dm, const QDate& month, const QList<MealRefundLine>& chosen, const QDate& today) {
    Database& db = dm.mainADOC;
    Result result;
    Transaction t(db);
    // Read again inside the transaction: another computer may have refunded since the list was made.
    const QHash<QString, Refunded> done = refunded(db, month);
    QStringList already;
    for (const MealRefundLine& l : chosen)
        if (const auto d = done.constFind(identity(l.number, l.name, l.className));
            d != done.constEnd() && d->booking != 0)
            already << l.name;
    if (!already.isEmpty()) {
        result.refusal = QStringLiteral("%1 已经退过 %2 的伙食费，不能再退！")
                             .arg(already.join(QStringLiteral("、")), monthText(month));
        return result;
    }
    const QVariant monthDay = firstDay(month);
    Statement stale = db.prepare(
        QStringLiteral("delete from [伙食费退费记录] where [月份]=:yf and [学号]=:xh and ([学号]<>'' or "
                       "([班级名称]=:bjmc and [姓名]=:xm))"));
    Statement record = db.prepare(QStringLiteral(
        "insert into [伙食费退费记录] ([月份],[班级名称],[学号],[姓名],[缺勤天数],[上学天数],[退费],"
        "[日期],[收退费编号]) values (:yf,:bjmc,:xh,:xm,:qqts,:sxts,:tf,:rq,:bh)"));
    for (const MealRefundLine& l : chosen) {
        if (!l.refundable()) continue;
        // A refund whose booking was deleted from the fee records no longer counts.
        stale.bind(QStringLiteral("yf"), monthDay);
        stale.bind(QStringLiteral("xh"), l.number);
        stale.bind(QStringLiteral("bjmc"), l.className);
        stale.bind(QStringLiteral("xm"), l.name);
        stale.execute();

        Booking b;
        b.date = today;
        b.className = l.bookedClass;
        b.number = l.number;
        b.name = l.name;
        for (qsizetype i = 0; i < bookitems::feeItems().size(); ++i)
            b.items << Money();
        b.takenOff = l.amount;
        b.remark = remark(month, l.away);
        // With its receipt number, inside this transaction.
        const qint64 key = fees::book(dm, b);

        record.bind(QStringLiteral("yf"), monthDay);
        record.bind(QStringLiteral("bjmc"), l.className);
        record.bind(QStringLiteral("xh"), l.number);
        record.bind(QStringLiteral("xm"), l.name);
        record.bind(QStringLiteral("qqts"), l.away);
        record.bind(QStringLiteral("sxts"), l.schoolDays);
        record.bind(QStringLiteral("tf"), QVariant::fromValue(l.amount));
        record.bind(QStringLiteral("rq"), today);
        record.bind(QStringLiteral("bh"), key);
        record.execute();
        ++result.booked;
        result.total += l.amount;
    }
    // Each refund's fee booking left its row in the operations log through the store path, in
    // this transaction.
    t.commit();
    return result;
}

} // namespace mealrefund
