// The bursar's month: who has not paid (the register against the month's bookings), each other
// party's loan balance, and the journal's cash position.
#include "Bare.h"
#include "Harness.h"

#include "accounts/FeeWindows.h"
#include "accounts/Journal.h"
#include "accounts/LoanWindows.h"
#include "accounts/Loans.h"
#include "accounts/Unpaid.h"
#include "core/Dates.h"
#include "data/DMForm.h"
#include "ui/AppContext.h"

namespace bench {
namespace {

// A statement of the program with its date parameters written out as the stored text, for the
// bare side.
QString withDates(QString sql, const QVariantMap& params) {
    // Every value is read as a date and every occurrence of its name is replaced. The match is
    // plain text, so no key may be the beginning of another name in the statement: :rq would also
    // hit the start of :rq1.
    for (auto it = params.begin(); it != params.end(); ++it)
        sql.replace(QLatin1Char(':') + it.key(),
                    QStringLiteral("'%1'").arg(dates::toText(it.value().toDate())));
    return sql;
}

// The statement runs once here for the row count, then again in each run. Emptying the table in
// beforeEach means a run never starts by freeing the previous result.
Case bareSelect(Env& env, const QString& sql) {
    sqlite3* db = env.bare();
    auto t = std::make_shared<bare::Table>();
    return Case{.run = [db, sql, t] { *t = bare::select(db, sql); },
                .beforeEach = [t] { *t = {}; },
                .rows = qint64(bare::select(db, sql).rows()),
                .keep = t};
}

const Registration unpaidList{{
    .name = QStringLiteral("unpaid list of the month, every class"),
    .timeTarget = 1.5,
    .note = QStringLiteral("one anti-join of the register against the month's bookings"),
    .program =
        [](Env& env) {
            // The list belongs to w, and the lambdas hold only a plain pointer to it, so keep
            // carries w.
            auto w = std::make_shared<FeeWindows>(env.ctx());
            TqfmdForm* list = w->qfmd.get();
            if (!list->prepare()) throw DbError(QStringLiteral("the unpaid list did not open"));
            // Counted while this first opening still stands, because beforeEach leaves the list
            // before each run.
            const qint64 rows = list->dataset().recordCount();
            return Case{.run = [list] { list->prepare(); },
                        .beforeEach = [list] { list->reject(); },
                        .rows = rows,
                        .keep = w};
        },
    .bare =
        [](Env& env) { return bareSelect(env, withDates(unpaid::sql(false), unpaid::params(env.today))); },
}};

const Registration loanBalances{{
    .name = QStringLiteral("loan list, every party's balance"),
    .timeTarget = 1.5,
    .note = QStringLiteral("read when the list is shown, over every movement"),
    .program =
        [](Env& env) {
            auto w = std::make_shared<LoanWindows>(env.ctx());
            TjddjjlForm* list = w->jddjjl.get();
            // The list is opened once, here. The run repeats only the balances, on a list that
            // stays open.
            if (!list->prepare()) throw DbError(QStringLiteral("the loan list did not open"));
            // Called once before the Case is built, so that the record count below is read after
            // the balances have been shown.
            list->showBalances();
            return Case{.run = [list] { list->showBalances(); },
                        .rows = env.dm().ADODS_jdye.recordCount(),
                        .keep = w};
        },
    .bare =
        [](Env& env) {
            return bareSelect(env, withDates(loans::balancesSql(), {{QStringLiteral("rq"), env.today}}));
        },
}};

const Registration cashPosition{{
    .name = QStringLiteral("journal, the cash position of this month"),
    .timeTarget = 1.5,
    .note = QStringLiteral("opening balance over every earlier row of the five books"),
    .program =
        [](Env& env) {
            DMForm* dm = &env.dm();
            const QDate from = dates::firstOfMonth(env.today);
            // The journal is rebuilt once for the first of the month up to today; the run then
            // only works out the position from it.
            journal::rebuild(*dm, from, env.today);
            return Case{.run = [dm, from] { journal::position(*dm, from); }, .rows = 5};
        },
    .bare =
        [](Env& env) {
            sqlite3* db = env.bare();
            // The month's journal, as the program's side has it.
            bare::exec(db, QStringLiteral("delete from [收支日记帐]"));
            // The keys are the names used in the rebuild statements, without the colon that
            // withDates adds.
            const QVariantMap period{{QStringLiteral("rq1"), dates::firstOfMonth(env.today)},
                                     {QStringLiteral("rq2"), env.today}};
            // Run after the delete above, so the journal holds this period's rows and nothing from
            // before.
            for (const QString& insert : journal::rebuildStatements())
                bare::exec(db, withDates(insert, period));
            // Strictly before the first of the month: with today at 2024-03-15 the condition is
            // [日期]<'2024-03-01', so the opening sums and the month's journal never count a row
            // twice.
            const QString before =
                QStringLiteral(" where [日期]<'%1'").arg(dates::toText(dates::firstOfMonth(env.today)));
            // Five opening sums, one for each book, then the journal's positive and negative
            // amounts apart. Where a book keeps unsigned amounts with a type, the case expression
            // gives the sign: 借入 100 and a row of a type other than 借入 or 收回 for 30 add up to 70.
            const QStringList sql = {
                "select sum([合计金额]) from [幼儿收退费]" + before,
                "select sum([合计金额]) from [教工工资]" + before,
                "select sum(case when [借贷类型]='借入' or [借贷类型]='收回' then [金额] else -[金额] end) "
                "from "
                "[借贷登记]" +
                    before,
                "select sum([支付金额]) from [支付佣金]" + before,
                "select sum(case when [类型]='收入' then [金额] else -[金额] end) from [其它收支]" + before,
                QStringLiteral("select sum([金额]) from [收支日记帐] where [金额]>0"),
                QStringLiteral("select sum([金额]) from [收支日记帐] where [金额]<0"),
            };
            auto t = std::make_shared<QList<bare::Table>>();
            return Case{.run =
                            [db, sql, t] {
                                // There is no beforeEach here, so the run itself drops the earlier
                                // results before it appends.
                                t->clear();
                                for (const QString& s : sql)
                                    *t << bare::select(db, s);
                            },
                        .rows = 5,
                        .keep = t};
        },
}};

} // namespace
} // namespace bench
