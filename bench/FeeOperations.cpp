// The fee records list and the fee desk: opening on a month, changing the period, one booking with
// its insert, receipt and reopening, and the desk's tree of every class and child.
#include "Bare.h"
#include "Harness.h"

#include "accounts/FeeWindows.h"
#include "core/Dates.h"
#include "data/DMForm.h"
#include "ui/AppContext.h"
#include "ui/DateEdit.h"
#include "ui/PickTree.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <sqlcipher/sqlite3.h>
#include <unordered_map>

namespace bench {
namespace {

// Four operations on the fee windows, each timed through the forms themselves and again as direct
// SQL, with a plain Qt tree for the last one. FeeDesk holds the windows for the program sides and
// opens the list unless opening is what gets timed, while monthSql gives the bare sides their list
// query. This mark goes into the remark column of each booking made here, and the cleanup deletes
// by it, so both sides must write exactly this text for their rows to be found again.
const QString kMark = QStringLiteral("benchmark booking");

// Both dates are included, so callers pass the last day wanted and not the day after it.
QString monthSql(const QDate& from, const QDate& to) {
    return QStringLiteral(
               "select * from [幼儿收退费] where [日期]>='%1' and [日期]<='%2' order by [日期],[班级名称]")
        .arg(dates::toText(from), dates::toText(to));
}

// The previous month, whole.
std::pair<QDate, QDate> lastMonth(const QDate& today) {
    // For 2024-05-17 this gives 2024-04-01. The last day is found as the day before the next
    // month's first, here 2024-04-30, so month lengths and leap years need no special case.
    const QDate first = dates::firstOfMonth(today).addMonths(-1);
    return {first, first.addMonths(1).addDays(-1)};
}

// The fee windows as the start-up makes them and, unless told otherwise, the list as its opener
// leaves it.
struct FeeDesk {
    // With open set, the list is prepared here, in the untimed setup, and a refusal throws. Pass
    // false when the opening itself is to be measured.
    explicit FeeDesk(AppContext& ctx, bool open = true) : windows(ctx) {
        if (open && !windows.yesf->prepare()) throw DbError(QStringLiteral("the fee list did not open"));
    }
    TyesfForm& list() { return *windows.yesf; }
    TyesfsForm& desk() { return *windows.yesfs; }
    Dataset& rows() { return list().dataset(); }
    // Owns both forms, so the references handed out by the accessors are good only as long as this
    // FeeDesk lives.
    FeeWindows windows;
};

const Registration openList{{
    .name = QStringLiteral("fee list, opening on a month"),
    .timeTarget = 1.5,
    .program =
        [](Env& env) {
            // Not opened here, as prepare is the very thing being timed.
            auto f = std::make_shared<FeeDesk>(env.ctx(), false);
            FeeDesk* p = f.get();
            return Case{.run =
                            [p] {
                                if (!p->list().prepare())
                                    throw DbError(QStringLiteral("the list did not open"));
                            },
                        // Leaving the list closes its dataset.
                        .beforeEach = [p] { p->list().reject(); },
                        .countRows = [p] { return qint64(p->rows().recordCount()); },
                        .keep = f};
        },
    .bare =
        [](Env& env) {
            sqlite3* db = env.bare();
            // Built in the factory, so that formatting the dates and the statement stays out of
            // the timed run.
            const QString sql = monthSql(dates::firstOfMonth(env.today), env.today);
            auto t = std::make_shared<bare::Table>();
            return Case{.run = [db, sql, t] { *t = bare::select(db, sql); },
                        .beforeEach = [t] { *t = {}; },
                        .countRows = [t] { return qint64(t->rows()); },
                        .keep = t};
        },
}};

const Registration changePeriod{{
    .name = QStringLiteral("fee list, period changed to the last month"),
    .timeTarget = 1.5,
    .program =
        [](Env& env) {
            // The list is already open on return, so the runs measure only the change of period.
            auto f = std::make_shared<FeeDesk>(env.ctx());
            FeeDesk* p = f.get();
            const auto [from, to] = lastMonth(env.today);
            const QDate today = env.today;
            // Works the form as a user would: both dates first, then the button, so that the click
            // finds the complete period. The widgets are looked up by object name, which must
            // match the form's.
            auto period = [p](const QDate& a, const QDate& b) {
                p->list().findChild<DateEdit*>(QStringLiteral("DateEdit1"))->setDate(a);
                p->list().findChild<DateEdit*>(QStringLiteral("DateEdit2"))->setDate(b);
                p->list().BitBtn1->click();
            };
            // Each run moves to last month and beforeEach moves back to the current one, untimed;
            // otherwise the second run would ask for the period already shown. The count after the
            // final run is therefore last month's.
            return Case{.run = [period, from, to] { period(from, to); },
                        .beforeEach = [period, today] { period(dates::firstOfMonth(today), today); },
                        .countRows = [p] { return qint64(p->rows().recordCount()); },
                        .keep = f};
        },
    .bare =
        [](Env& env) {
            sqlite3* db = env.bare();
            const auto [from, to] = lastMonth(env.today);
            const QString sql = monthSql(from, to);
            auto t = std::make_shared<bare::Table>();
            return Case{.run = [db, sql, t] { *t = bare::select(db, sql); },
                        .beforeEach = [t] { *t = {}; },
                        .countRows = [t] { return qint64(t->rows()); },
                        .keep = t};
        },
}};

const Registration oneBooking{{
    .name = QStringLiteral("fee desk, one booking: insert, receipt, list reopened"),
    .timeTarget = 2,
    .program =
        [](Env& env) {
            auto f = std::make_shared<FeeDesk>(env.ctx());
            FeeDesk* p = f.get();
            // Done once in the setup, so its cost, measured separately by deskTree, is not part of
            // the booking.
            if (!p->desk().prepareAdd()) throw DbError(QStringLiteral("the fee desk did not open"));
            QTreeWidgetItem* cls = p->desk().TreeView1->topLevelItem(0);
            // The booking needs a real child, so the first class must exist and have at least one.
            if (!cls || cls->childCount() == 0) throw DbError(QStringLiteral("no child to book"));
            // The names are copied as text instead of keeping the items, so the later choice does
            // not depend on these tree items staying alive.
            const QString group = cls->text(0), child = cls->child(0)->text(0);
            p->desk().ComboBox1->setCurrentIndex(0);
            // Gives the booking the remark by which it is later found and deleted.
            p->desk().Memo1->setPlainText(kMark);
            DMForm* dm = &env.dm();
            // A run before may have left its last booking.
            dm->mainADOC.exec(QStringLiteral("delete from [幼儿收退费] where [备注]=:bz"),
                              {{QStringLiteral("bz"), kMark}});
            // The timed part is this single click; choosing the child and deleting the previous
            // booking come before it.
            return Case{.run = [p] { p->desk().BitBtn1->click(); },
                        .beforeEach =
                            [p, dm, group, child] {
                                // Removes the booking of the run before, so that each run starts
                                // from the same number of rows.
                                dm->mainADOC.exec(QStringLiteral("delete from [幼儿收退费] where [备注]=:bz"),
                                                  {{QStringLiteral("bz"), kMark}});
                                p->desk().TreeView1->choose(group, child);
                            },
                        .rows = 1,
                        .keep = f};
        },
    .bare =
        [](Env& env) {
            sqlite3* db = env.bare();
            const QString select = monthSql(dates::firstOfMonth(env.today), env.today);
            // The total agrees with its parts: 10000 + 60000 + 5000 + 5000 + 40000 = 120000. The
            // row is dated today, so it falls inside the month that is selected right after the
            // insert.
            const QString insert =
                QStringLiteral(
                    "insert into [幼儿收退费] ([日期],[合计金额],[班级名称],[学号],[学生姓名],[管理费],"
                    "[保教费],[保健费],[体检费],[伙食预交费],[生活用品费],[书本费],[伙食费],[接送费],"
                    "[其它费用],[退费],[备注]) values ('%1',120000,'小一班','20240001','王明',10000,"
                    "60000,5000,0,0,5000,0,40000,0,0,0,'%2')")
                    .arg(dates::toText(env.today), kMark);
            const QString clean = QStringLiteral("delete from [幼儿收退费] where [备注]='%1'").arg(kMark);
            // The last run's booking stays in the database when a process ends, so the next
            // process clears it before its first run.
            bare::exec(db, clean);
            auto t = std::make_shared<bare::Table>();
            return Case{.run =
                            [db, insert, select, t] {
                                // The insert must come first, so that the reopened list includes
                                // the new row.
                                bare::exec(db, insert);
                                *t = bare::select(db, select);
                            },
                        .beforeEach = [db, clean] { bare::exec(db, clean); },
                        .rows = 1,
                        .keep = t};
        },
}};

const Registration deskTree{{
    .name = QStringLiteral("fee desk, prepared with the tree of every child"),
    .timeTarget = 1.5,
    .program =
        [](Env& env) {
            // The fee list is opened in the setup too, which leaves only the desk's preparation
            // inside the timed run.
            auto f = std::make_shared<FeeDesk>(env.ctx());
            FeeDesk* p = f.get();
            return Case{.run =
                            [p] {
                                // There is no beforeEach, so the warm runs prepare a desk that an
                                // earlier run has already filled.
                                if (!p->desk().prepareAdd())
                                    throw DbError(QStringLiteral("the desk did not open"));
                            },
                        .rows = env.sizes.children,
                        .keep = f};
        },
    .bare =
        [](Env& env) {
            // The same reads and a tree filled the plain Qt way.
            sqlite3* db = env.bare();
            auto tree = std::make_shared<QTreeWidget>();
            QTreeWidget* w = tree.get();
            return Case{.run =
                            [db, w] {
                                const bare::Table classes =
                                    bare::select(db, QStringLiteral("select [班级名称] from [班级]"));
                                const bare::Table children = bare::select(
                                    db, QStringLiteral("select [班级名称],[姓名] from [学生档案]"));
                                // The result is dropped on purpose: only the cost of the read
                                // matters here.
                                bare::select(db, QStringLiteral("select [标准名称] from [收费标准]"));
                                // Deletes the items of the run before, and does so inside the
                                // timed part.
                                w->clear();
                                // Finds a class by name without searching the tree for each child.
                                // The pointers are used only within this run.
                                std::unordered_map<std::string, QTreeWidgetItem*> at;
                                QList<QTreeWidgetItem*> tops;
                                for (std::size_t r = 0; r < classes.rows(); ++r) {
                                    const std::string& name = classes.at(r, 0).text;
                                    auto* top =
                                        new QTreeWidgetItem(QStringList{QString::fromStdString(name)});
                                    // emplace keeps the first entry, so if a class name occurred
                                    // twice, both would appear in the tree but the first would get
                                    // all the children.
                                    at.emplace(name, top);
                                    tops << top;
                                }
                                // A child whose class is not in the map is passed over and does
                                // not appear in the tree.
                                for (std::size_t r = 0; r < children.rows(); ++r)
                                    if (const auto top = at.find(children.at(r, 0).text); top != at.end())
                                        top->second->addChild(new QTreeWidgetItem(
                                            QStringList{QString::fromStdString(children.at(r, 1).text)}));
                                // Added in one call after the children are attached, so the widget
                                // takes in finished branches rather than item by item. From here
                                // on the tree owns them.
                                w->addTopLevelItems(tops);
                            },
                        .rows = env.sizes.children,
                        .keep = tree};
        },
}};

} // namespace
} // namespace bench
