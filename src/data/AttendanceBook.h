#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class Database;

// The attendance register [幼儿考勤] as the modules read it: the morning window writes it, the
// month sheet and the meal-fee refund read it.
//
// A child is known by its number where it has one, otherwise by its name within its class: the
// register does not require a number, and two children without one may share a name only in
// different classes. The unique indexes of the table hold the same rule.
namespace attendance {

// "出勤", "病假", "事假", "缺勤", in the order the morning window offers them.
const QStringList& statuses();
QString present();
// 病假, 事假 and 缺勤: the days a child was away.
bool isAway(const QString& status);
// What a month sheet shows for a status: √, 病, 事, 缺.
QString mark(const QString& status);

// Who a row is about, by the rule above (the class only counts without a number).
struct ChildKey {
    QString number, name, className;
    bool operator==(const ChildKey& o) const {
        return number == o.number && (!number.isEmpty() || (name == o.name && className == o.className));
    }
};

// The month sheet of one class: a statement over [幼儿考勤] for the month of `month`, with its
// parameters (monthSheetParams): one row per child with 学号, 姓名, a column per day of the month
// ("1" … "31") holding the day's mark (empty where no attendance was taken), then the days 出勤,
// 病假, 事假, 缺勤 and 缺勤合计 (the days away). Ordered by number, then name.
QString monthSheetSql(const QDate& month);
QVariantMap monthSheetParams(const QString& className, const QDate& month);
QStringList monthSheetDayColumns(const QDate& month);
QStringList monthSheetCountColumns();

// What one child's month comes to.
struct Tally {
    ChildKey child;
    int present = 0, sick = 0, leave = 0, absent = 0;
    int away() const { return sick + leave + absent; }
};
struct MonthTallies {
    // The days on which the class's attendance was taken.
    int schoolDays = 0;
    // Every child with a row in the class that month, ordered by number, then name.
    QList<Tally> children;
};
MonthTallies monthTallies(Database& db, const QString& className, const QDate& month);
// The days of the month on which the class's attendance was taken.
int schoolDays(Database& db, const QString& className, const QDate& month);

} // namespace attendance
