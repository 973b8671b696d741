// The income/expense journal: "查询" rebuilds it for a year from the five books.
#include "Bare.h"
#include "Harness.h"

#include "accounts/JournalForm.h"
#include "ui/AppContext.h"
#include "ui/DateEdit.h"

#include <sqlcipher/sqlite3.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace bench {
namespace {

// The year up to the generator's today.
QDate yearFrom(const Env& env) {
    return env.today.addYears(-1).addDays(1);
}

const Registration rebuild{{
    .name = QStringLiteral("journal rebuild, one year"),
    .timeTarget = 2,
    .memoryTarget = 2,
    .note = QStringLiteral(
        "the query shown in the grid with the cash position, against the same INSERT … SELECT and sums"),
    .program =
        [](Env& env) {
            auto w = std::make_shared<TszrjzForm>(env.ctx());
            TszrjzForm* p = w.get();
            const QDate from = yearFrom(env), to = env.today;
            // As after the opening: the journal empty, the period typed.
            auto ready = [p, from, to] {
                if (!p->prepare()) throw DbError(QStringLiteral("the journal did not open"));
                p->DateEdit1->setDate(from);
                p->DateEdit2->setDate(to);
            };
            Dataset* journal = &env.ctx().dm.ADODS_szrjz;
            return Case{.run = [p] { p->BitBtn1Click(); },
                        .beforeEach = ready,
                        .countRows = [journal] { return qint64(journal->recordCount()); },
                        .keep = w};
        },
    .bare =
        [](Env& env) {
            sqlite3* db = env.bare();
            const QString period =
                QStringLiteral(" where [日期]>='%1' and [日期]<='%2'")
                    .arg(yearFrom(env).toString(Qt::ISODate), env.today.toString(Qt::ISODate));
            const QString into = QStringLiteral(
                "insert into [收支日记帐] ([日期],[金额],[相关教师],[相关幼儿],[相关介绍人],[备注]) ");
            const QString sql =
                QStringLiteral("begin immediate;") + into +
                QStringLiteral("select [日期],[合计金额],'',[学生姓名],'',[备注] from [幼儿收退费]") +
                period + QStringLiteral(" order by [日期],[班级名称],[编号];") + into +
                QStringLiteral("select [日期],-[合计金额],[教工姓名],'','',[备注] from [教工工资]") + period +
                QStringLiteral(" order by [日期],[编号];") + into +
                QStringLiteral(
                    "select [日期],case when [借贷类型]='借入' or [借贷类型]='收回' then [金额] else "
                    "-[金额] end,'','','',ifnull([借贷类型],'')||','||ifnull([相关人员],'')||','||"
                    "ifnull([备注],'') from [借贷登记]") +
                period + QStringLiteral(" order by [日期],[编号];") + into +
                QStringLiteral("select [日期],-[支付金额],'','',[介绍人姓名],[备注] from [支付佣金]") +
                period + QStringLiteral(" order by [日期],[编号];") + into +
                QStringLiteral("select [日期],case when [类型]='收入' then [金额] else -[金额] end,'','','',"
                               "ifnull([收支项目],'')||','||ifnull([备注],'') from [其它收支]") +
                period + QStringLiteral(" order by [日期],[编号];commit;");
            // The cash position shown under the grid: each book's rows before the period, signed
            // as the journal signs them, and the period's income and expense from the journal.
            const QString before = QStringLiteral(" where [日期]<'%1'").arg(yearFrom(env).toString(Qt::ISODate));
            const QStringList position{
                QStringLiteral("select sum([合计金额]) from [幼儿收退费]") + before,
                QStringLiteral("select sum([合计金额]) from [教工工资]") + before,
                QStringLiteral("select sum(case when [借贷类型]='借入' or [借贷类型]='收回' then [金额] else "
                               "-[金额] end) from [借贷登记]") +
                    before,
                QStringLiteral("select sum([支付金额]) from [支付佣金]") + before,
                QStringLiteral("select sum(case when [类型]='收入' then [金额] else -[金额] end) from [其它收支]") +
                    before,
                QStringLiteral("select sum([金额]) from [收支日记帐] where [金额]>0"),
                QStringLiteral("select sum([金额]) from [收支日记帐] where [金额]<0")};
            auto sums = std::make_shared<std::vector<std::int64_t>>();
            const QString empty = QStringLiteral("delete from [收支日记帐]");
            return Case{
                .run =
                    [db, sql, position, sums] {
                        bare::exec(db, sql);
                        sums->clear();
                        for (const QString& s : position)
                            sums->push_back(bare::scalar(db, s));
                    },
                .beforeEach = [db, empty] { bare::exec(db, empty); },
                .countRows =
                    [db] { return bare::scalar(db, QStringLiteral("select count(*) from [收支日记帐]")); }};
        },
}};

} // namespace
} // namespace bench
