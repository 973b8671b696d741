#include "accounts/Journal.h"

#include "data/DMForm.h"

namespace journal {
namespace {

const QString kInsert =
    QStringLiteral("insert into [收支日记帐] ([日期],[金额],[相关教师],[相关幼儿],[相关介绍人],[备注]) ");
const QString kPeriod = QStringLiteral(" where [日期]>=:rq1 and [日期]<=:rq2");

// The books' shared datasets as a row-by-row reading of the period would leave them: the
// period's condition kept, filtering off, closed.
void leaveBooks(DMForm& dm, const QDate& from, const QDate& to) {
    for (Dataset* ds : {&dm.ADODS_yestf, &dm.ADODS_jggz, &dm.ADODS_jddj, &dm.ADODS_zfyj, &dm.ADODS_qtsz}) {
        ds->close();
        ds->setFiltered(false);
        ds->setLoadFilter({});
        ds->setFilter(Filter().addDateRange(QStringLiteral("日期"), from, to));
    }
}

} // namespace

QStringList rebuildStatements() {
    // Each book in the order of its list (fees by date and class, the others by date), ties in
    // the order the bookings were made. Money is stored in exact cents, so a sign or a copy
    // stays exact; the built remarks never turn NULL because one of their parts is.
    return {
        kInsert + QStringLiteral("select [日期],[合计金额],'',[学生姓名],'',[备注] from [幼儿收退费]") +
            kPeriod + QStringLiteral(" order by [日期],[班级名称],[编号]"),
        kInsert + QStringLiteral("select [日期],-[合计金额],[教工姓名],'','',[备注] from [教工工资]") +
            kPeriod + QStringLiteral(" order by [日期],[编号]"),
        kInsert +
            QStringLiteral("select [日期],case when [借贷类型]='借入' or [借贷类型]='收回' then [金额] else "
                           "-[金额] end,'','','',ifnull([借贷类型],'')||','||ifnull([相关人员],'')||','||"
                           "ifnull([备注],'') from [借贷登记]") +
            kPeriod + QStringLiteral(" order by [日期],[编号]"),
        kInsert + QStringLiteral("select [日期],-[支付金额],'','',[介绍人姓名],[备注] from [支付佣金]") +
            kPeriod + QStringLiteral(" order by [日期],[编号]"),
        kInsert +
            QStringLiteral("select [日期],case when [类型]='收入' then [金额] else -[金额] end,'','','',"
                           "ifnull([收支项目],'')||','||ifnull([备注],'') from [其它收支]") +
            kPeriod + QStringLiteral(" order by [日期],[编号]"),
    };
}

Position position(DMForm& dm, const QDate& from) {
    if (!from.isValid()) throw DbError(QStringLiteral("统计日期不是有效的日期。"));
    Database& db = dm.mainADOC;
    const QVariantMap before{{QStringLiteral("rq1"), from}};
    auto sum = [&](const QString& sql, const QVariantMap& params = {}) {
        const QueryResult r = db.select(sql, params);
        return r.rows.isEmpty() ? Money() : r.rows[0].value(0).value<Money>();
    };
    const QString earlier = QStringLiteral(" where [日期]<:rq1");
    // Each book signed as the journal signs it.
    Position p;
    p.opening =
        sum(QStringLiteral("select sum([合计金额]) from [幼儿收退费]") + earlier, before) -
        sum(QStringLiteral("select sum([合计金额]) from [教工工资]") + earlier, before) +
        sum(QStringLiteral("select sum(case when [借贷类型]='借入' or [借贷类型]='收回' then [金额] else "
                           "-[金额] end) from [借贷登记]") +
                earlier,
            before) -
        sum(QStringLiteral("select sum([支付金额]) from [支付佣金]") + earlier, before) +
        sum(QStringLiteral(
                "select sum(case when [类型]='收入' then [金额] else -[金额] end) from [其它收支]") +
                earlier,
            before);
    p.income = sum(QStringLiteral("select sum([金额]) from [收支日记帐] where [金额]>0"));
    p.expense = -sum(QStringLiteral("select sum([金额]) from [收支日记帐] where [金额]<0"));
    p.closing = p.opening + p.income - p.expense;
    return p;
}

void clear(DMForm& dm) {
    dm.ADODS_szrjz.close();
    dm.change(QStringLiteral("delete from [收支日记帐]"));
}

int rebuild(DMForm& dm, const QDate& from, const QDate& to, Progress& progress) {
    if (!from.isValid() || !to.isValid()) throw DbError(QStringLiteral("统计日期不是有效的日期。"));
    dm.ADODS_szrjz.close();
    leaveBooks(dm, from, to);
    // All or nothing: a journal cut off half-way would look like a complete one.
    Transaction tx(dm.mainADOC);
    clear(dm);
    // Each book a month at a time: its order begins with the date, so the months one after the
    // other write the very rows of the whole period, in the same order, while the progress moves
    // and a stop is heard within a month's rows.
    QList<std::pair<QDate, QDate>> months;
    for (QDate d = from; d <= to; d = QDate(d.year(), d.month(), 1).addMonths(1))
        months.append({d, qMin(to, QDate(d.year(), d.month(), d.daysInMonth()))});
    const QStringList statements = rebuildStatements();
    // The fees, a booking per child and month, take about half the time; the four other books
    // the rest.
    const QList<int> weights{4, 1, 1, 1, 1};
    qint64 parts = 0;
    for (int book = 0; book < statements.size(); ++book)
        parts += weights.value(book, 1) * qint64(months.size());
    qint64 done = 0;
    progress.share(done, parts);
    int rows = 0;
    for (int book = 0; book < statements.size(); ++book) {
        Statement st = dm.mainADOC.prepare(statements.at(book));
        for (const auto& [first, last] : months) {
            st.bind(QStringLiteral("rq1"), first);
            st.bind(QStringLiteral("rq2"), last);
            rows += st.execute();
            done += weights.value(book, 1);
            progress.share(done, parts);
            progress.checkCancelled();
        }
    }
    tx.commit();
    return rows;
}

} // namespace journal
