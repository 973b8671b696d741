// The operations log's cost: a fee booking written with its row in the log, against the same
// booking alone through the bare engine (each committed, as the desk commits one booking). A
// booking is its row and its receipt number: the bare side takes the year's next serial and keeps
// it beside the row, as a careful program would.
#include "Bare.h"
#include "Harness.h"

#include "accounts/Fees.h"
#include "core/Dates.h"
#include "data/BookItems.h"
#include "data/DMForm.h"

#include <sqlcipher/sqlite3.h>

namespace bench {
namespace {

const QString kMark = QStringLiteral("benchmark logged booking");

const Registration loggedBooking{{
    .name = QStringLiteral("fee booking with its row in the operations log"),
    .timeTarget = 1.2,
    .note = QStringLiteral("against the booking alone, each one committed"),
    .program =
        [](Env& env) {
            DMForm* dm = &env.dm();
            Booking b;
            b.date = env.today;
            b.className = QStringLiteral("小一班");
            b.number = QStringLiteral("20240001");
            b.name = QStringLiteral("王明");
            b.items = QList<Money>(bookitems::feeItems().size(), Money::fromCents(12000));
            b.total = bookitems::total(b);
            b.remark = kMark;
            auto clean = [dm] {
                dm->mainADOC.exec(QStringLiteral("delete from [幼儿收退费] where [备注]=:bz"),
                                  {{QStringLiteral("bz"), kMark}});
            };
            clean();
            return Case{.run = [dm, b] { fees::book(*dm, b); }, .beforeEach = clean, .rows = 1};
        },
    .bare =
        [](Env& env) {
            sqlite3* db = env.bare();
            QString cols, values;
            for (const BookItem& item : bookitems::feeItems()) {
                cols += QStringLiteral(",[%1]").arg(item.column);
                values += QStringLiteral(",12000");
            }
            const QString insert =
                QStringLiteral(
                    "insert into [幼儿收退费] ([日期],[合计金额],[班级名称],[学号],[学生姓名]%1,[退费],"
                    "[备注]) values ('%2',120000,'小一班','20240001','王明'%3,0,'%4')")
                    .arg(cols, dates::toText(env.today), values, kMark);
            const QString clean = QStringLiteral("delete from [幼儿收退费] where [备注]='%1'").arg(kMark);
            const QString year = QString::number(env.today.year());
            const QString serial =
                QStringLiteral("update [收据序号] set [序号]=[序号]+1 where [年份]=%1").arg(year);
            const QString number =
                QStringLiteral("insert into [收据编号] ([收退费编号],[年份],[序号]) select "
                               "last_insert_rowid(),%1,[序号] from [收据序号] where [年份]=%1")
                    .arg(year);
            bare::exec(db, clean);
            bare::exec(db,
                       QStringLiteral("insert into [收据序号] ([年份],[序号]) select %1,0 where not exists "
                                      "(select 1 from [收据序号] where [年份]=%1)")
                           .arg(year));
            return Case{.run =
                            [db, insert, serial, number] {
                                bare::exec(db, QStringLiteral("BEGIN IMMEDIATE"));
                                bare::exec(db, insert);
                                bare::exec(db, serial);
                                bare::exec(db, number);
                                bare::exec(db, QStringLiteral("COMMIT"));
                            },
                        .beforeEach = [db, clean] { bare::exec(db, clean); },
                        .rows = 1};
        },
}};

} // namespace
} // namespace bench
