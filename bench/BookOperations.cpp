// The money books other than the fees: each list opening on the current month of its history.
#include "Bare.h"
#include "Harness.h"

#include "accounts/CommissionWindows.h"
#include "accounts/LoanWindows.h"
#include "accounts/OtherIncomeWindows.h"
#include "accounts/SalaryWindows.h"
#include "core/Dates.h"
#include "data/DbError.h"
#include "ui/AppContext.h"

namespace bench {
namespace {

// One book: its list made once; a run is the opener's preparation (the current month read
// through the date index), undone by leaving the list before the next.
template <class Windows> Case openList(Env& env, ListWindow* (*list)(Windows&), bool (*prepare)(Windows&)) {
    auto w = std::make_shared<Windows>(env.ctx());
    Windows* p = w.get();
    return Case{.run =
                    [p, prepare] {
                        if (!prepare(*p)) throw DbError(QStringLiteral("the list did not open"));
                    },
                .beforeEach = [p, list] { list(*p)->reject(); },
                .countRows = [p, list] { return qint64(list(*p)->dataset().recordCount()); },
                .keep = w};
}

// The bare way: the same month of the same table, by its date index (and the names of a pick list
// the opener fills, when it has one).
Case selectMonth(Env& env, const QString& table, const QString& pickSql = {}) {
    sqlite3* db = env.bare();
    const QString sql =
        QStringLiteral("select * from [%1] where [日期]>='%2' and [日期]<='%3' order by [日期]")
            .arg(table, dates::toText(dates::firstOfMonth(env.today)), dates::toText(env.today));
    auto t = std::make_shared<std::pair<bare::Table, bare::Table>>();
    return Case{.run =
                    [db, sql, pickSql, t] {
                        t->first = bare::select(db, sql);
                        if (!pickSql.isEmpty()) t->second = bare::select(db, pickSql);
                    },
                .beforeEach = [t] { *t = {}; },
                .countRows = [t] { return qint64(t->first.rows()); },
                .keep = t};
}

const Registration salaryList{{
    .name = QStringLiteral("salary list, opening on the current month"),
    .timeTarget = 1.5,
    .program =
        [](Env& env) {
            return openList<SalaryWindows>(
                env, [](SalaryWindows& w) -> ListWindow* { return w.jggzjl.get(); },
                [](SalaryWindows& w) { return w.jggzjl->prepare(); });
        },
    .bare = [](Env& env) { return selectMonth(env, QStringLiteral("教工工资")); },
}};

const Registration commissionList{{
    .name = QStringLiteral("commission list, opening on the current month"),
    .timeTarget = 1.5,
    .program =
        [](Env& env) {
            return openList<CommissionWindows>(
                env, [](CommissionWindows& w) -> ListWindow* { return w.zfyjjl.get(); },
                [](CommissionWindows& w) { return w.zfyjjl->prepare(); });
        },
    .bare = [](Env& env) { return selectMonth(env, QStringLiteral("支付佣金")); },
}};

const Registration otherIncomeList{{
    .name = QStringLiteral("other income/expense list, opening on the current month"),
    .timeTarget = 1.5,
    .note = QStringLiteral("both sides read the item pick list too"),
    .program =
        [](Env& env) {
            return openList<OtherIncomeWindows>(
                env, [](OtherIncomeWindows& w) -> ListWindow* { return w.qtszjl.get(); },
                [](OtherIncomeWindows& w) { return w.qtszjl->prepare(); });
        },
    .bare =
        [](Env& env) {
            return selectMonth(env, QStringLiteral("其它收支"),
                               QStringLiteral("select [收支项目] from [收支项目]"));
        },
}};

const Registration loanList{{
    .name = QStringLiteral("loan list, opening on the current month"),
    .timeTarget = 1.5,
    .program =
        [](Env& env) {
            return openList<LoanWindows>(
                env, [](LoanWindows& w) -> ListWindow* { return w.jddjjl.get(); },
                [](LoanWindows& w) { return w.jddjjl->prepare(); });
        },
    .bare = [](Env& env) { return selectMonth(env, QStringLiteral("借贷登记")); },
}};

} // namespace
} // namespace bench
