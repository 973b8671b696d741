#include "daily/Reminders.h"

#include "core/Dates.h"
#include "data/DMForm.h"

namespace reminders {

Settings read(DMForm& dm) {
    Dataset& ds = dm.ADODS_txsz;
    ds.close();
    ds.open();
    ds.first();
    Settings s;
    s.birthdayDays = qMax<qint64>(0, ds.field(QStringLiteral("生日提醒")).toLongLong());
    s.workDays = qMax<qint64>(0, ds.field(QStringLiteral("工作提醒")).toLongLong());
    s.atSignIn = ds.field(QStringLiteral("每日提醒")).toBool();
    ds.close();
    return s;
}

void save(DMForm& dm, const Settings& s) {
    // The table holds its one row: the update names no row.
    dm.change(QStringLiteral("update [提醒设置] set [生日提醒]=:srtx,[工作提醒]=:gztx,[每日提醒]=:mrtx"),
              {{QStringLiteral("srtx"), s.birthdayDays},
               {QStringLiteral("gztx"), s.workDays},
               {QStringLiteral("mrtx"), s.atSignIn}});
}

std::optional<qint64> dayCount(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 10) return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    const qint64 n = t.toLongLong();
    if (n > 2147483647) return std::nullopt;
    return n;
}

QDate birthdayIn(int year, const QDate& birth) {
    if (!birth.isValid()) return {};
    const QDate d(year, birth.month(), birth.day());
    if (d.isValid()) return d;
    return QDate(year, 2, 28); // 29 February in a year without it
}

bool birthdayDue(const QDate& birth, const QDate& today, qint64 days) {
    const QDate b = birthdayIn(today.year(), birth);
    if (!b.isValid() || b < today) return false;
    return today.daysTo(b) <= days;
}

QDate lastDay(const QDate& today, qint64 days) {
    const QDate latest(9999, 12, 31);
    return today.daysTo(latest) <= days ? latest : today.addDays(days);
}

int computeBirthdays(DMForm& dm, const QDate& today, qint64 days) {
    Database& db = dm.mainADOC;
    Transaction tx(db);
    db.exec(QStringLiteral("delete from [临时生日提醒]"));
    Statement children = db.prepare(
        QStringLiteral("select [姓名],[班级名称],[出生年月],[父亲电话],[母亲电话] from [学生档案]"));
    Statement add =
        db.prepare(QStringLiteral("insert into [临时生日提醒] ([班级名称],[姓名],[出生年月],[联系电话]) "
                                  "values (:bjmc,:xm,:csny,:lxdh)"));
    int n = 0;
    while (children.step()) {
        const QVariant born = children.column(2);
        const QDate birth =
            born.typeId() == QMetaType::QDate ? born.toDate() : dates::fromText(born.toString());
        if (!birth.isValid() || !birthdayDue(birth, today, days)) continue;
        add.bind(QStringLiteral("bjmc"), children.column(1).toString());
        add.bind(QStringLiteral("xm"), children.column(0).toString());
        add.bind(QStringLiteral("csny"), birth);
        add.bind(QStringLiteral("lxdh"),
                 children.column(4).toString() + QLatin1Char(' ') + children.column(3).toString());
        add.execute();
        ++n;
    }
    tx.commit();
    return n;
}

int openWork(DMForm& dm, const QDate& today, qint64 days) {
    Dataset& ds = dm.ADODS_tmpgztx;
    ds.close();
    const Filter period = Filter().addDateRange(QStringLiteral("日期"), today, lastDay(today, days));
    // Only the days looked at are read.
    ds.setLoadFilter(period);
    ds.setFilter(period);
    ds.setFiltered(true);
    ds.open();
    return ds.recordCount();
}

int openBirthdays(DMForm& dm) {
    Dataset& ds = dm.ADODS_tmpsrtx;
    ds.close();
    ds.open();
    return ds.recordCount();
}

} // namespace reminders
