// Examinations, daily work and the reminders of the day.
#include "Bare.h"
#include "Harness.h"

#include "daily/DailyWindows.h"
#include "daily/Reminders.h"
#include "data/DMForm.h"
#include "data/DbError.h"

#include <cstdio>
#include <sqlcipher/sqlite3.h>

namespace bench {
namespace {

// Sets up three measured operations, each with a program side that goes through the windows or the
// reminder functions and a bare side that issues SQLite statements directly. Both sides are
// factories that take an Env and return a Case. Work done in the factory is untimed: the child
// process in Driver.cpp calls beforeEach before each run and clocks run alone. The lambdas hold
// raw pointers or shared tables, and the Case's keep member carries ownership for as long as they
// may be called. Dates enter the SQL as ISO text, whose alphabetical order is calendar order.
QString day(const QDate& d) {
    return d.toString(Qt::ISODate);
}

// A list window prepared by its opener, as the main window does, and left again before each run.
template <class Windows, class List> Case openList(Env& env, std::unique_ptr<List> Windows::*list) {
    // Shared so that keep can hold it: the lambdas capture only the raw list pointer, which would
    // dangle once this function returned.
    auto w = std::make_shared<Windows>(env.ctx());
    List* l = (w.get()->*list).get();
    return Case{.run =
                    [l] {
                        // Throwing makes the child exit with an error, so a list that failed to
                        // open never yields a timing.
                        if (!l->prepare()) throw DbError(QStringLiteral("the list did not open"));
                    },
                .beforeEach = [l] { l->reject(); },
                .countRows = [l] { return qint64(l->dataset().recordCount()); },
                .keep = w};
}

// The table is shared by all the lambdas and emptied in beforeEach, which keeps freeing the
// previous run's rows out of the timed part. The SQL is captured by value because the Case
// outlives the factory call.
Case bareSelect(Env& env, const QString& sql) {
    sqlite3* db = env.bare();
    auto t = std::make_shared<bare::Table>();
    return Case{.run = [db, t, sql] { *t = bare::select(db, sql); },
                .beforeEach = [t] { *t = {}; },
                .countRows = [t] { return qint64(t->rows()); },
                .keep = t};
}

const Registration examinationList{{
    .name = QStringLiteral("examination list, this month"),
    .timeTarget = 1.5,
    .program =
        [](Env& env) { return openList<ExaminationWindows, TyetjjlForm>(env, &ExaminationWindows::yetjjl); },
    .bare =
        [](Env& env) {
            // Both ends are inclusive: for 2024-05-17 the range runs from 2024-05-01 to
            // 2024-05-17.
            const QDate first(env.today.year(), env.today.month(), 1);
            return bareSelect(env, QStringLiteral("select * from [学生体检] where [体检时间]>='%1' and "
                                                  "[体检时间]<='%2' order by [体检时间],[班级名称]")
                                       .arg(day(first), day(env.today)));
        },
}};

const Registration workList{{
    .name = QStringLiteral("daily work list, the next thirty days"),
    .timeTarget = 1.5,
    .program = [](Env& env) { return openList<DailyWorkWindows, TrcgzForm>(env, &DailyWorkWindows::rcgz); },
    .bare =
        [](Env& env) {
            // From today to thirty days on, both included: 2024-05-17 to 2024-06-16.
            return bareSelect(env,
                              QStringLiteral("select * from [日常工作] where [日期]>='%1' and [日期]<='%2' "
                                             "order by [日期]")
                                  .arg(day(env.today), day(env.today.addDays(30))));
        },
}};

// Used by both sides, so that they search the same window.
constexpr int kDaysAhead = 7;

const Registration dailyReminders{{
    .name = QStringLiteral("reminders of the day, a week ahead"),
    .timeTarget = 1.5,
    .program =
        [](Env& env) {
            // The lambdas refer to the DMForm itself, not to this local name, so they stay valid
            // as long as Env does; the child process destroys its Env after the Case.
            DMForm& dm = env.dm();
            const QDate today = env.today;
            return Case{.run =
                            [&dm, today] {
                                reminders::computeBirthdays(dm, today, kDaysAhead);
                                reminders::openBirthdays(dm);
                                reminders::openWork(dm, today, kDaysAhead);
                            },
                        .beforeEach =
                            [&dm] {
                                // Closed outside the clock, so that no run starts with the
                                // datasets of the one before still open.
                                dm.ADODS_tmpsrtx.close();
                                dm.ADODS_tmpgztx.close();
                            },
                        .rows = env.sizes.children};
        },
    .bare =
        [](Env& env) {
            sqlite3* db = env.bare();
            const QDate today = env.today;
            auto lists = std::make_shared<std::pair<bare::Table, bare::Table>>();
            return Case{
                .run =
                    [db, today, lists] {
                        // One transaction covers the delete and all the inserts, so there is a
                        // single commit instead of one per row. The delete keeps reminders from
                        // piling up from run to run.
                        bare::exec(db, QStringLiteral("begin; delete from [临时生日提醒];"));
                        sqlite3_stmt* read = nullptr;
                        sqlite3_stmt* add = nullptr;
                        // The column numbers used in the loop follow this order, from 0 for the
                        // name to 4 for the mother's telephone.
                        const QByteArray r = QStringLiteral("select [姓名],[班级名称],[出生年月],[父亲电话],"
                                                            "[母亲电话] from [学生档案]")
                                                 .toUtf8();
                        // No columns are named, so the four values must follow the table's own
                        // column order.
                        const QByteArray a =
                            QStringLiteral("insert into [临时生日提醒] values (?,?,?,?)").toUtf8();
                        sqlite3_prepare_v2(db, r.constData(), -1, &read, nullptr);
                        sqlite3_prepare_v2(db, a.constData(), -1, &add, nullptr);
                        while (sqlite3_step(read) == SQLITE_ROW) {
                            const char* born = reinterpret_cast<const char*>(sqlite3_column_text(read, 2));
                            int y, m, d;
                            // Children with a missing or unreadable birth date are left out.
                            if (!born || std::sscanf(born, "%4d-%2d-%2d", &y, &m, &d) != 3) continue;
                            QDate b(today.year(), m, d);
                            // A birthday on 29 February does not exist in a common year and is
                            // moved to the 28th.
                            if (!b.isValid()) b = QDate(today.year(), 2, 28);
                            // With today at 17 May, the 17th and the 24th are kept, the 16th and
                            // the 25th skipped.
                            if (b < today || today.daysTo(b) > kDaysAhead) continue;
                            // The mother's number comes first. A null column gives an empty
                            // QByteArray, so the separating space is there in any case.
                            const QByteArray phones =
                                QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(read, 4))) +
                                ' ' + QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(read, 3)));
                            // Parameters count from 1 and columns from 0; class and name also swap
                            // places between the select and the insert.
                            sqlite3_bind_value(add, 1, sqlite3_column_value(read, 1));
                            sqlite3_bind_value(add, 2, sqlite3_column_value(read, 0));
                            // SQLITE_TRANSIENT makes SQLite take its own copy: born belongs to the
                            // read statement, and phones ends with this pass of the loop.
                            sqlite3_bind_text(add, 3, born, -1, SQLITE_TRANSIENT);
                            sqlite3_bind_text(add, 4, phones.constData(), int(phones.size()),
                                              SQLITE_TRANSIENT);
                            sqlite3_step(add);
                            // A stepped statement must be reset before it can be bound again for
                            // the next child.
                            sqlite3_reset(add);
                        }
                        sqlite3_finalize(read);
                        sqlite3_finalize(add);
                        bare::exec(db, QStringLiteral("commit;"));
                        // Read back only after the commit, when the table holds the whole new set.
                        lists->first = bare::select(db, QStringLiteral("select * from [临时生日提醒]"));
                        lists->second = bare::select(
                            db, QStringLiteral("select [日期],[工作主题],[负责人],[联系电话] from [日常工作] "
                                               "where [日期]>='%1' and [日期]<='%2' order by [日期]")
                                    .arg(day(today), day(today.addDays(kDaysAhead))));
                    },
                .beforeEach = [lists] { *lists = {}; },
                .rows = env.sizes.children,
                .keep = lists};
        },
}};

} // namespace
} // namespace bench
