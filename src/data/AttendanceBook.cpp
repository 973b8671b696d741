#include "data/AttendanceBook.h"

#include "data/Database.h"

#include <QHash>

namespace attendance {

namespace {

QDate firstDay(const QDate& month) {
    return QDate(month.year(), month.month(), 1);
}
QDate lastDay(const QDate& month) {
    return firstDay(month).addMonths(1).addDays(-1);
}

QString quoted(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// case [状态] when '出勤' then '√' … end
QString markExpression() {
    QString e = QStringLiteral("case [状态]");
    for (const QString& s : statuses())
        e += QStringLiteral(" when %1 then %2").arg(quoted(s), quoted(mark(s)));
    return e + QStringLiteral(" end");
}

QString daysWhere(const QString& condition) {
    return QStringLiteral("sum(case when %1 then 1 else 0 end)").arg(condition);
}

QString awayList() {
    QStringList away;
    for (const QString& s : statuses())
        if (isAway(s)) away << quoted(s);
    return away.join(QLatin1Char(','));
}

} // namespace

const QStringList& statuses() {
    static const QStringList s = {QStringLiteral("出勤"), QStringLiteral("病假"), QStringLiteral("事假"),
                                  QStringLiteral("缺勤")};
    return s;
}

QString present() {
    return statuses().first();
}

bool isAway(const QString& status) {
    return status != present() && statuses().contains(status);
}

QString mark(const QString& status) {
    if (status == present()) return QStringLiteral("√");
    // The first character of 病假, 事假, 缺勤.
    return statuses().contains(status) ? status.left(1) : QString();
}

QStringList monthSheetDayColumns(const QDate& month) {
    QStringList out;
    for (int d = 1; d <= firstDay(month).daysInMonth(); ++d)
        out << QString::number(d);
    return out;
}

QStringList monthSheetCountColumns() {
    return {QStringLiteral("出勤"), QStringLiteral("病假"), QStringLiteral("事假"), QStringLiteral("缺勤"),
            QStringLiteral("缺勤合计")};
}

QString monthSheetSql(const QDate& month) {
    QStringList cols = {QStringLiteral("[学号]"), QStringLiteral("max([姓名]) as [姓名]")};
    const QString mark = markExpression();
    for (const QString& d : monthSheetDayColumns(month))
        cols << QStringLiteral("max(case when [日期]=:d%1 then %2 end) as [%1]").arg(d, mark);
    const QStringList counts = monthSheetCountColumns();
    for (int i = 0; i < statuses().size(); ++i)
        cols << daysWhere(QStringLiteral("[状态]=") + quoted(statuses()[i])) +
                    QStringLiteral(" as [%1]").arg(counts[i]);
    cols << daysWhere(QStringLiteral("[状态] in (%1)").arg(awayList())) +
                QStringLiteral(" as [%1]").arg(counts.last());
    // Grouped by the child: its number, or without one its name.
    return QStringLiteral(
               "select %1 from [幼儿考勤] where [班级名称]=:bjmc and [日期]>=:rq1 and [日期]<=:rq2 "
               "group by [学号],case when [学号]='' then [姓名] end order by [学号],[姓名]")
        .arg(cols.join(QStringLiteral(",")));
}

QVariantMap monthSheetParams(const QString& className, const QDate& month) {
    QVariantMap p = {{QStringLiteral("bjmc"), className},
                     {QStringLiteral("rq1"), firstDay(month)},
                     {QStringLiteral("rq2"), lastDay(month)}};
    const QDate first = firstDay(month);
    for (int d = 1; d <= first.daysInMonth(); ++d)
        p.insert(QStringLiteral("d%1").arg(d), first.addDays(d - 1));
    return p;
}

int schoolDays(Database& db, const QString& className, const QDate& month) {
    return db
        .select(QStringLiteral("select count(distinct [日期]) from [幼儿考勤] where [班级名称]=:bjmc and "
                               "[日期]>=:rq1 and [日期]<=:rq2"),
                {{QStringLiteral("bjmc"), className},
                 {QStringLiteral("rq1"), firstDay(month)},
                 {QStringLiteral("rq2"), lastDay(month)}})
        .rows.value(0)
        .value(0)
        .toInt();
}

MonthTallies monthTallies(Database& db, const QString& className, const QDate& month) {
    const QVariantMap p = {{QStringLiteral("bjmc"), className},
                           {QStringLiteral("rq1"), firstDay(month)},
                           {QStringLiteral("rq2"), lastDay(month)}};
    MonthTallies out;
    out.schoolDays = schoolDays(db, className, month);
    const QueryResult r =
        db.select(QStringLiteral("select [学号],[姓名],[状态],count(*) from [幼儿考勤] where "
                                 "[班级名称]=:bjmc and [日期]>=:rq1 and [日期]<=:rq2 "
                                 "group by [学号],[姓名],[状态] order by [学号],[姓名]"),
                  p);
    QHash<QString, qsizetype> at;
    for (const auto& row : r.rows) {
        const ChildKey key{row.value(0).toString(), row.value(1).toString(), className};
        const QString id = key.number.isEmpty() ? QLatin1Char('@') + key.name : QLatin1Char('#') + key.number;
        auto found = at.constFind(id);
        if (found == at.constEnd()) {
            found = at.insert(id, out.children.size());
            out.children.append(Tally{key});
        }
        Tally& t = out.children[*found];
        const QString status = row.value(2).toString();
        const int days = row.value(3).toInt();
        if (status == statuses()[0])
            t.present += days;
        else if (status == statuses()[1])
            t.sick += days;
        else if (status == statuses()[2])
            t.leave += days;
        else if (status == statuses()[3])
            t.absent += days;
    }
    return out;
}

} // namespace attendance
