#include "data/YearFigures.h"

#include "core/Dates.h"
#include "data/BookItems.h"
#include "data/Database.h"
#include "data/FeeCollection.h"
#include "data/Periods.h"

#include <QHash>
#include <algorithm>
#include <climits>

namespace yearfigures {
namespace {

// Each book's signed amount as the journal writes it.
struct Book {
    const char* table;
    const char* amount;
};
constexpr Book kBooks[] = {
    {"幼儿收退费", "[合计金额]"},
    {"教工工资", "-[合计金额]"},
    {"借贷登记", "case when [借贷类型]='借入' or [借贷类型]='收回' then [金额] else -[金额] end"},
    {"支付佣金", "-[支付金额]"},
    {"其它收支", "case when [类型]='收入' then [金额] else -[金额] end"},
};

Money moneyOf(const QVariant& v) {
    if (v.typeId() == qMetaTypeId<Money>()) return v.value<Money>();
    // A sum over no amount at all (every one NULL) is NULL.
    return {};
}

// The month (0 = January) of a day of the year read, -1 for the rows before it (no day).
int monthOf(const QVariant& v, int year) {
    if (v.isNull()) return -1;
    const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : dates::fromText(v.toString());
    return d.isValid() && d.year() == year ? d.month() - 1 : -2;
}

QVariantMap yearParams(int year) {
    return {{QStringLiteral("rq1"), QDate(year, 1, 1)}, {QStringLiteral("rq2"), QDate(year, 12, 31)}};
}

// The year's movements of each book added day by day (through the date index, in its order; the
// days go into their months here), the positive and the negative apart; then each book's net
// total of all the time before the year. The days' rows come first: they give the columns their
// type (money).
std::pair<QString, QVariantMap> cashSql(int year) {
    QStringList days, before;
    for (const Book& book : kBooks) {
        const QString s = QString::fromUtf8(book.amount), table = QString::fromUtf8(book.table);
        days << QStringLiteral(
                    "select [日期],sum(case when %1>0 then %1 else 0 end),sum(case when %1<0 then "
                    "-(%1) else 0 end) from [%2] where [日期]>=:rq1 and [日期]<=:rq2 group by [日期]")
                    .arg(s, table);
        before << QStringLiteral("select null,sum(%1),0 from [%2] where [日期]<:rq1").arg(s, table);
    }
    return {(days + before).join(QStringLiteral(" union all ")), yearParams(year)};
}

std::pair<QString, QVariantMap> feesSql(int year) {
    QString sums;
    for (const BookItem& item : bookitems::feeItems())
        sums += QStringLiteral(",sum([%1])").arg(item.column);
    return {
        QStringLiteral("select [日期]%1,sum([退费]),sum([合计金额]) from [幼儿收退费] where [日期]>=:rq1 and "
                       "[日期]<=:rq2 group by [日期]")
            .arg(sums),
        yearParams(year)};
}

const QString kClassesSql = QStringLiteral("select [班级名称] from [班级] order by [编号]");
// Every class and month age of the register once, with its children: a few thousand rows at most.
const QString kChildrenSql =
    QStringLiteral("select [班级名称],[月龄],count(*) from [学生档案] group by [班级名称],[月龄]");

} // namespace

QList<std::pair<QString, QVariantMap>> statements(int year) {
    return {cashSql(year),
            feesSql(year),
            {feecollection::dueCountSql(), {}},
            feecollection::payingCountsSql(periods::monthsOf(year)),
            {kClassesSql, {}},
            {kChildrenSql, {}}};
}

Money CashYear::balance(int month) const {
    Money b = opening;
    for (int m = 0; m <= month && m < 12; ++m)
        b += net(m);
    return b;
}

Money CashYear::totalIncome() const {
    Money s;
    for (const Money& m : income)
        s += m;
    return s;
}

Money CashYear::totalExpense() const {
    Money s;
    for (const Money& m : expense)
        s += m;
    return s;
}

CashYear cash(Database& db, int year) {
    CashYear c;
    c.year = year;
    const auto [sql, params] = cashSql(year);
    const QueryResult r = db.select(sql, params);
    for (const auto& row : r.rows) {
        const int m = monthOf(row.value(0), year);
        const Money in = moneyOf(row.value(1)), out = moneyOf(row.value(2));
        if (m == -1) {
            c.opening += in - out;
        } else if (m >= 0) {
            c.income[m] += in;
            c.expense[m] += out;
        }
    }
    return c;
}

FeeMonth FeeYear::sum() const {
    FeeMonth s;
    s.items = QList<Money>(bookitems::feeItems().size());
    for (const FeeMonth& m : months) {
        for (int i = 0; i < s.items.size() && i < m.items.size(); ++i)
            s.items[i] += m.items.at(i);
        s.refund += m.refund;
        s.total += m.total;
    }
    return s;
}

FeeYear fees(Database& db, int year) {
    FeeYear f;
    f.year = year;
    const QList<BookItem>& items = bookitems::feeItems();
    for (FeeMonth& m : f.months)
        m.items = QList<Money>(items.size());
    const auto [sql, params] = feesSql(year);
    const QueryResult r = db.select(sql, params);
    for (const auto& row : r.rows) {
        const int m = monthOf(row.value(0), year);
        if (m < 0) continue;
        FeeMonth& month = f.months[m];
        for (int i = 0; i < items.size(); ++i)
            month.items[i] += moneyOf(row.value(1 + i));
        month.refund += moneyOf(row.value(1 + int(items.size())));
        month.total += moneyOf(row.value(2 + int(items.size())));
    }
    f.due = feecollection::dueCount(db);
    const QList<int> paying = feecollection::payingCounts(db, periods::monthsOf(year));
    for (int m = 0; m < 12 && m < paying.size(); ++m)
        f.paying[m] = paying.at(m);
    return f;
}

int ChildrenCounts::classTotal(int c) const {
    int n = 0;
    for (int v : counts.value(c))
        n += v;
    return n;
}

int ChildrenCounts::bandTotal(int b) const {
    int n = 0;
    for (const QList<int>& row : counts)
        n += row.value(b);
    return n;
}

int ChildrenCounts::total() const {
    int n = 0;
    for (int c = 0; c < counts.size(); ++c)
        n += classTotal(c);
    return n;
}

ChildrenCounts children(Database& db) {
    ChildrenCounts out;
    QHash<QString, int> classAt;
    for (const auto& row : db.select(kClassesSql).rows) {
        const QString name = row.value(0).toString();
        if (classAt.contains(name)) continue;
        classAt.insert(name, int(out.classes.size()));
        out.classes << name;
    }
    const QueryResult r = db.select(kChildrenSql);
    struct Cell {
        QString cls;
        int band;
        int n;
    };
    QList<Cell> cells;
    QStringList others;
    int youngest = INT_MAX, oldest = INT_MIN;
    bool unknown = false;
    for (const auto& row : r.rows) {
        // NULL and an empty text are both no class.
        const QString name = row.value(0).toString();
        if (!classAt.contains(name)) others << name;
        int band = ChildrenCounts::kUnknownBand;
        if (!row.value(1).isNull() && row.value(1).toInt() >= 0) band = row.value(1).toInt() / 12;
        if (band == ChildrenCounts::kUnknownBand) {
            unknown = true;
        } else {
            youngest = std::min(youngest, band);
            oldest = std::max(oldest, band);
        }
        cells.append({name, band, row.value(2).toInt()});
    }
    others.removeDuplicates();
    std::sort(others.begin(), others.end());
    for (const QString& name : others) {
        classAt.insert(name, int(out.classes.size()));
        out.classes << name;
    }
    if (youngest <= oldest)
        for (int band = youngest; band <= oldest; ++band)
            out.bands << band;
    if (unknown) out.bands << ChildrenCounts::kUnknownBand;
    out.counts = QList<QList<int>>(out.classes.size(), QList<int>(out.bands.size(), 0));
    for (const Cell& cell : cells)
        out.counts[classAt.value(cell.cls)][out.bands.indexOf(cell.band)] += cell.n;
    return out;
}

QString bandLabel(int band) {
    return band == ChildrenCounts::kUnknownBand ? QStringLiteral("不详") : QStringLiteral("%1岁").arg(band);
}

QString bandMonths(int band) {
    if (band == ChildrenCounts::kUnknownBand) return {};
    return QStringLiteral("%1–%2个月").arg(band * 12).arg(band * 12 + 11);
}

} // namespace yearfigures
