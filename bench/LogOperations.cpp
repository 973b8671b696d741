// The operations log's cost: a fee booking written with its row in the log, against the same
// booking alone through the bare engine (each committed, as the desk commits one booking). A
// booking is its row and its receipt number: the bare side takes the year's next serial and keeps
// it beside the row, as a careful program would, through statements it compiles at their first
// run and keeps. The
// program's side has signed in and opened the fee desk first, as an operator has before any
// booking: the sign-in's own row is in the log. Between runs each side takes its booking out again by its key, so that no
// scan of the whole book empties the engine's page cache before the next run.
#include "Bare.h"
#include "Harness.h"

#include "accounts/Fees.h"
#include "core/Dates.h"
#include "data/BookItems.h"
#include "data/DMForm.h"
#include "data/Schema.h"
#include "data/SignIn.h"

#include <sqlcipher/sqlite3.h>

#include <memory>
#include <utility>
#include <vector>

namespace bench {
namespace {

const QString kMark = QStringLiteral("benchmark logged booking");

// Statements compiled when first run and kept for the runs after it, each reset after its run:
// as on the program's side, the first run in a process compiles what it runs.
class Kept {
public:
    Kept(sqlite3* db, QStringList sqls) : db_(db), sqls_(std::move(sqls)), statements_(sqls_.size(), nullptr) {}
    ~Kept() {
        for (sqlite3_stmt* st : statements_)
            sqlite3_finalize(st);
    }
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;
    sqlite3_stmt* operator[](std::size_t i) {
        if (!statements_[i]) statements_[i] = bare::prepare(db_, sqls_[qsizetype(i)]);
        return statements_[i];
    }
    void run(std::size_t i) { bare::step((*this)[i]); }

private:
    sqlite3* db_;
    QStringList sqls_;
    std::vector<sqlite3_stmt*> statements_;
};

const Registration loggedBooking{{
    .name = QStringLiteral("fee booking with its row in the operations log"),
    .timeTarget = 1.2,
    .note = QStringLiteral("against the booking alone, each one committed"),
    // A booking takes a couple of milliseconds, most of them the disk's wait at its commit, which
    // varies by a third from one commit to the next: many of them.
    .runs = 100,
    .program =
        [](Env& env) {
            DMForm* dm = &env.dm();
            dm->mainADOC.exec(QStringLiteral("delete from [幼儿收退费] where [备注]=:bz"),
                              {{QStringLiteral("bz"), kMark}});
            env.ctx();
            signin::signedIn(*dm, schema::superUserName(), QDateTime(env.today, QTime(8, 0)),
                             signin::Purpose::SignIn);
            // As the fee desk has done when it opened for a new booking.
            fees::prepareBooking(*dm);
            Booking b;
            b.date = env.today;
            b.className = QStringLiteral("小一班");
            b.number = QStringLiteral("20240001");
            b.name = QStringLiteral("王明");
            b.items = QList<Money>(bookitems::feeItems().size(), Money::fromCents(12000));
            b.total = bookitems::total(b);
            b.remark = kMark;
            auto written = std::make_shared<qint64>(0);
            auto clean = [dm, written] {
                if (*written == 0) return;
                dm->mainADOC.exec(QStringLiteral("delete from [幼儿收退费] where [编号]=:bh"),
                                  {{QStringLiteral("bh"), *written}});
                *written = 0;
            };
            return Case{
                .run = [dm, b, written] { *written = fees::book(*dm, b); }, .beforeEach = clean, .rows = 1};
        },
    .bare =
        [](Env& env) {
            sqlite3* db = env.bare();
            QString cols, values;
            for (const BookItem& item : bookitems::feeItems()) {
                cols += QStringLiteral(",[%1]").arg(item.column);
                values += QStringLiteral(",12000");
            }
            const QString year = QString::number(env.today.year());
            bare::exec(db, QStringLiteral("delete from [幼儿收退费] where [备注]='%1'").arg(kMark));
            bare::exec(db,
                       QStringLiteral("insert into [收据序号] ([年份],[序号]) select %1,0 where not exists "
                                      "(select 1 from [收据序号] where [年份]=%1)")
                           .arg(year));
            auto kept = std::make_shared<Kept>(
                db, QStringList{
                        QStringLiteral("BEGIN IMMEDIATE"),
                        QStringLiteral(
                            "insert into [幼儿收退费] ([日期],[合计金额],[班级名称],[学号],[学生姓名]%1,"
                            "[退费],[备注]) values ('%2',120000,'小一班','20240001','王明'%3,0,'%4')")
                            .arg(cols, dates::toText(env.today), values, kMark),
                        QStringLiteral("update [收据序号] set [序号]=[序号]+1 where [年份]=%1").arg(year),
                        QStringLiteral("insert into [收据编号] ([收退费编号],[年份],[序号]) select "
                                       "last_insert_rowid(),%1,[序号] from [收据序号] where [年份]=%1")
                            .arg(year),
                        QStringLiteral("COMMIT"),
                        QStringLiteral("delete from [幼儿收退费] where [编号]=?1"),
                    });
            auto written = std::make_shared<sqlite3_int64>(0);
            return Case{.run =
                            [db, kept, written] {
                                kept->run(0);
                                kept->run(1);
                                *written = sqlite3_last_insert_rowid(db);
                                kept->run(2);
                                kept->run(3);
                                kept->run(4);
                            },
                        .beforeEach =
                            [kept, written] {
                                if (*written == 0) return;
                                sqlite3_bind_int64((*kept)[5], 1, *written);
                                kept->run(5);
                                *written = 0;
                            },
                        .rows = 1};
        },
}};

} // namespace
} // namespace bench
