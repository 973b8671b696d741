/*
 * Loads, checks, saves and counts one class's attendance for one day. loadDay merges the rows
 * already stored with the children in the register; check then refuses a day that cannot be stored
 * without ambiguity, and saveDay replaces the stored rows and logs the difference in one
 * transaction. A child is told apart by number, or by name when it has none, and a status outside
 * the known list is treated as present throughout. Run check before saveDay, which relies on each
 * child appearing once.
 */
#include "daily/Attendance.h"

#include "core/Dates.h"
#include "data/AttendanceBook.h"
#include "data/DMForm.h"
#include "data/OpLog.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <tuple>

namespace attendance {

namespace {

// A child's identity within one class: its number, or without one its name.
QString identity(const QString& number, const QString& name) {
    // The prefixes keep the two kinds apart: number 12 gives "#12", while a child without a number
    // whose name is "12" gives "@12".
    return number.isEmpty() ? QLatin1Char('@') + name : QLatin1Char('#') + number;
}

} // namespace

AttendanceDay loadDay(DMForm& dm, const QString& className, const QDate& day) {
    Database& db = dm.mainADOC;
    const QVariantMap p = {{QStringLiteral("bjmc"), className}, {QStringLiteral("rq"), day}};
    AttendanceDay out;
    out.date = day;
    out.className = className;
    QSet<QString> known;
    for (const auto& row :
         db.select(QStringLiteral("select [学号],[姓名],[状态],[备注] from [幼儿考勤] where "
                                  "[班级名称]=:bjmc and [日期]=:rq"),
                   p)
             .rows) {
        AttendanceEntry e{row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                          row.value(3).toString()};
        if (!statuses().contains(e.status)) e.status = present();
        // Lets the register pass below skip children who already have a row for the day, so that
        // their stored status and remark stand.
        known.insert(identity(e.number, e.name));
        out.entries << e;
    }
    // Must be set before children from the register are added, since it tells whether the day had
    // stored rows in this class.
    out.saved = !out.entries.isEmpty();

    // What the day's rows of other classes say of this class's children with a number (the same
    // number under another name is another child: the register gives that number twice).
    QHash<QString, std::tuple<QString, QString, QString>> elsewhere;
    for (const auto& row :
         db.select(QStringLiteral("select [学号],[姓名],[状态],[备注] from [幼儿考勤] where [日期]=:rq and "
                                  "[班级名称]<>:bjmc and [学号] in (select [学号] from [学生档案] where "
                                  "[班级名称]=:bjmc and [学号]<>'')"),
                   p)
             .rows)
        elsewhere.insert(row.value(0).toString(),
                         {row.value(1).toString(), row.value(2).toString(), row.value(3).toString()});

    for (const auto& row : db.select(QStringLiteral("select [学号],[姓名],[入学年月] from [学生档案] where "
                                                    "[班级名称]=:bjmc"),
                                     {{QStringLiteral("bjmc"), className}})
                               .rows) {
        const QString number = row.value(0).toString().trimmed();
        const QString name = row.value(1).toString().trimmed();
        const QDate entered = row.value(2).toDate();
        // A child who enters on 2024-09-01 is left out on 2024-08-31 and listed from 2024-09-01
        // on. One without a valid entry date is always listed.
        if (entered.isValid() && entered > day) continue;
        // With a number, the name plays no part: a child renamed in the register is not listed a
        // second time beside the stored row.
        if (known.contains(identity(number, name))) continue;
        AttendanceEntry e{number, name, present(), QString()};
        // A child whose attendance was taken in another class that day starts with the status and
        // remark given there, not as present. The name has to match as well as the number.
        if (const auto it = elsewhere.constFind(number);
            !number.isEmpty() && it != elsewhere.constEnd() && std::get<0>(*it) == name) {
            if (statuses().contains(std::get<1>(*it))) e.status = std::get<1>(*it);
            e.remark = std::get<2>(*it);
        }
        // Two register rows with one identity stay two, so that the check can name them.
        out.entries << e;
    }
    // Numbers are compared as text, so "10" comes before "9", and children without a number come
    // first. The stable sort keeps equal rows in the order they were added.
    std::stable_sort(out.entries.begin(), out.entries.end(),
                     [](const AttendanceEntry& a, const AttendanceEntry& b) {
                         return a.number != b.number ? a.number < b.number : a.name < b.name;
                     });
    return out;
}

// Returns the first problem found, with the column it concerns, or nothing when the day may be
// saved. Today is passed in, and that day itself is allowed.
Check check(const AttendanceDay& d, const QDate& today) {
    const QString classColumn = QStringLiteral("班级名称"), dayColumn = QStringLiteral("日期");
    if (d.className.trimmed().isEmpty()) return Refusal{classColumn, QStringLiteral("请选择班级名称！")};
    if (!d.date.isValid())
        return Refusal{dayColumn,
                       QStringLiteral("“考勤日期”不是有效的日期，请按“年-月-日”（如 2024-05-17）输入！")};
    if (d.date > today) return Refusal{dayColumn, QStringLiteral("不能登记今天以后的考勤！")};
    if (d.entries.isEmpty())
        return Refusal{classColumn,
                       QStringLiteral("班级“%1”没有幼儿，无法考勤！").arg(d.className.trimmed())};
    // Maps each identity to the name first seen with it, so the refusal can name both children who
    // share a number.
    QHash<QString, QString> seen;
    for (const AttendanceEntry& e : d.entries) {
        const QString number = e.number.trimmed(), name = e.name.trimmed();
        const QString id = identity(number, name);
        if (const auto it = seen.constFind(id); it != seen.constEnd()) {
            if (!number.isEmpty())
                return Refusal{classColumn, QStringLiteral("学号“%1”有两名幼儿（%2、%3），无法分别考勤。"
                                                           "请先在幼儿档案中改正学号！")
                                                .arg(number, *it, name)};
            return Refusal{classColumn, QStringLiteral("本班有两名没有学号的幼儿都叫“%1”，无法分别考勤。"
                                                       "请先在幼儿档案中为他们填写学号！")
                                            .arg(name)};
        }
        seen.insert(id, name);
    }
    return std::nullopt;
}

Check saveDay(DMForm& dm, const AttendanceDay& d) {
    Database& db = dm.mainADOC;
    const QString className = d.className.trimmed();
    Transaction t(db);
    // The day's numbers and names, used to find a number that another class has stored under a
    // different name. The same name is no clash: that child has changed class, and its other row
    // is removed further down.
    QHash<QString, QString> names;
    for (const AttendanceEntry& e : d.entries)
        if (!e.number.trimmed().isEmpty()) names.insert(e.number.trimmed(), e.name.trimmed());
    if (!names.isEmpty())
        for (const auto& row :
             db.select(QStringLiteral("select [学号],[姓名],[班级名称] from [幼儿考勤] where "
                                      "[日期]=:rq and [班级名称]<>:bjmc and [学号]<>''"),
                       {{QStringLiteral("rq"), d.date}, {QStringLiteral("bjmc"), className}})
                 .rows) {
            const QString number = row.value(0).toString();
            const auto it = names.constFind(number);
            if (it == names.constEnd() || *it == row.value(1).toString()) continue;
            // Leaves before the first delete, so a refused save has not changed any row.
            return Refusal{QStringLiteral("班级名称"),
                           QStringLiteral("学号“%1”在班级“%2”这一天的考勤中是“%3”，在本班是“%4”，"
                                          "无法分别考勤。请先在幼儿档案中改正学号！")
                               .arg(number, row.value(2).toString(), row.value(1).toString(), *it)};
        }
    // The day as it was, for the log: each child's status by number, or by name without one.
    QList<std::pair<QString, QString>> before; // (name, status), in the order stored
    // Maps a child to its position in before. The key is the number, or "#" and the name without
    // one; the lookup further down has to build it the same way.
    QHash<QString, qsizetype> beforeAt;
    for (const auto& row : db.select(QStringLiteral("select [学号],[姓名],[状态] from [幼儿考勤] where "
                                                    "[日期]=:rq and [班级名称]=:bjmc order by [编号]"),
                                     {{QStringLiteral("rq"), d.date}, {QStringLiteral("bjmc"), className}})
                               .rows) {
        const QString number = row.value(0).toString();
        beforeAt.insert(number.isEmpty() ? QLatin1Char('#') + row.value(1).toString() : number,
                        before.size());
        before.append({row.value(1).toString(), row.value(2).toString()});
    }
    // The class's rows are replaced as a whole, so a child missing from the entries loses its row.
    // The old state has to be read before this.
    db.exec(QStringLiteral("delete from [幼儿考勤] where [日期]=:rq and [班级名称]=:bjmc"),
            {{QStringLiteral("rq"), d.date}, {QStringLiteral("bjmc"), className}});
    // Deletes by day and number in any class, so a child who moved is not counted twice. It would
    // also remove a row inserted a moment earlier for the same number, which is why duplicates
    // must be refused beforehand.
    Statement moved = db.prepare(QStringLiteral("delete from [幼儿考勤] where [日期]=:rq and [学号]=:xh"));
    Statement insert =
        db.prepare(QStringLiteral("insert into [幼儿考勤] ([日期],[学号],[姓名],[班级名称],[状态],"
                                  "[备注]) values (:rq,:xh,:xm,:bjmc,:zt,:bz)"));
    for (const AttendanceEntry& e : d.entries) {
        const QString number = e.number.trimmed();
        // Without a number there is nothing to match on: an empty one would delete the rows of
        // every child without a number that day.
        if (!number.isEmpty()) {
            moved.bind(QStringLiteral("rq"), d.date);
            moved.bind(QStringLiteral("xh"), number);
            moved.execute();
        }
        insert.bind(QStringLiteral("rq"), d.date);
        insert.bind(QStringLiteral("xh"), number);
        insert.bind(QStringLiteral("xm"), e.name.trimmed());
        insert.bind(QStringLiteral("bjmc"), className);
        insert.bind(QStringLiteral("zt"), statuses().contains(e.status) ? e.status : present());
        insert.bind(QStringLiteral("bz"), e.remark.trimmed());
        insert.execute();
    }
    // Example: stored are A present and B present, and the entries are A sick and C present. The
    // changes are A with old and new status, C with its status, and B as no longer listed.
    QStringList changes;
    QSet<qsizetype> kept;
    for (const AttendanceEntry& e : d.entries) {
        const QString status = statuses().contains(e.status) ? e.status : present();
        const QString id =
            e.number.trimmed().isEmpty() ? QLatin1Char('#') + e.name.trimmed() : e.number.trimmed();
        const auto at = beforeAt.constFind(id);
        if (at == beforeAt.constEnd()) {
            // On the first save every child is new, so they are not listed one by one; the totals
            // are enough.
            if (!before.isEmpty()) changes << e.name.trimmed() + QLatin1Char(' ') + status;
            continue;
        }
        // Marks the stored row as matched, whether or not its status changed. Rows left unmatched
        // belong to children no longer listed.
        kept.insert(*at);
        if (before[*at].second != status)
            changes << e.name.trimmed() + QLatin1Char(' ') + before[*at].second + QStringLiteral("→") +
                           status;
    }
    for (qsizetype i = 0; i < before.size(); ++i)
        if (!kept.contains(i)) changes << before[i].first + QStringLiteral(" 不再考勤");
    // A first save is logged even without changes. Saving a stored day again with the same
    // children and statuses adds no entry, as only statuses are compared.
    if (before.isEmpty() || !changes.isEmpty()) {
        QString content = QStringLiteral("%1 %2").arg(className, dates::toText(d.date));
        if (!changes.isEmpty()) content += QStringLiteral("：") + changes.join(QStringLiteral("，"));
        content += QStringLiteral("（%1）").arg(countsText(counts(d.entries)));
        oplog::append(dm, QStringLiteral("幼儿考勤"),
                      before.isEmpty() ? QStringLiteral("增加") : QStringLiteral("修改"), content);
    }
    // The log entry is appended before the commit, once all rows are in place.
    t.commit();
    return std::nullopt;
}

// Relies on the order of statuses(): sick, leave and absent at 1, 2 and 3. Anything else counts as
// present, so the four figures add up to expected.
Counts counts(const QList<AttendanceEntry>& entries) {
    Counts c;
    c.expected = int(entries.size());
    for (const AttendanceEntry& e : entries) {
        if (e.status == statuses()[1])
            ++c.sick;
        else if (e.status == statuses()[2])
            ++c.leave;
        else if (e.status == statuses()[3])
            ++c.absent;
        else
            ++c.present;
    }
    return c;
}

QString countsText(const Counts& c) {
    QString t = QStringLiteral("应到 %1 人，实到 %2 人，病假 %3 人，事假 %4 人")
                    .arg(c.expected)
                    .arg(c.present)
                    .arg(c.sick)
                    .arg(c.leave);
    // Absence is mentioned only when there is some: 30 children with 2 sick and 1 on leave give 30
    // expected, 27 present, 2 and 1, and no absent part.
    if (c.absent > 0) t += QStringLiteral("，缺勤 %1 人").arg(c.absent);
    return t;
}

} // namespace attendance
