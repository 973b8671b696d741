/*
 * Maps loan movements to their table and builds the query for what is still outstanding. Amounts
 * carry no sign and the type gives the direction, so check refuses negative amounts and
 * balancesSql subtracts by type. store does not call check, so callers do that first.
 */
#include "accounts/Loans.h"

#include "data/RecordLayout.h"

namespace {

const RecordLayout<Loan>& layout() {
    static const RecordLayout<Loan> l("借贷登记", {{"日期", "rq", &Loan::date},
                                                   {"借贷类型", "jdlx", &Loan::type},
                                                   {"金额", "je", &Loan::amount},
                                                   {"相关人员", "xgry", &Loan::party},
                                                   {"备注", "bz", &Loan::remark}});
    return l;
}

} // namespace

Loan Loan::fromRow(const Dataset& row) {
    return layout().fromRow(row);
}

namespace loans {

// These words are stored in the rows and compared literally in balancesSql and the journal's
// statements, so a changed word has to change there too.
QStringList types() {
    return {QStringLiteral("借入"), QStringLiteral("归还"), QStringLiteral("借出"), QStringLiteral("收回")};
}

Check check(const Loan& l) {
    if (l.type.trimmed().isEmpty())
        return Refusal{QStringLiteral("借贷类型"), QStringLiteral("借贷类型不能为空！")};
    // Zero passes; only amounts below it are refused.
    if (l.amount < Money{}) return Refusal{QStringLiteral("金额"), QStringLiteral("金额不能为负数！")};
    return std::nullopt;
}

qint64 store(DMForm& dm, const Loan& l, qint64 key) {
    return layout().store(dm, l, key);
}

QString balancesSql() {
    auto of = [](const char* type) {
        return QStringLiteral("sum(case when [借贷类型]='%1' then [金额] else 0 end)")
            .arg(QString::fromUtf8(type));
    };
    // Borrowing 1000 and returning 400 gives 600; types other than these two add 0.
    auto outstanding = [](const char* out, const char* back) {
        return QStringLiteral(
                   "sum(case when [借贷类型]='%1' then [金额] when [借贷类型]='%2' then -[金额] else 0 end)")
            .arg(QString::fromUtf8(out), QString::fromUtf8(back));
    };
    const QString borrowed = outstanding("借入", "归还"), lent = outstanding("借出", "收回");
    // Rows with a NULL party and with an empty one fall into one group. A party that borrowed 500
    // and returned 500, with nothing lent, has 0 both ways and drops out.
    return QStringLiteral(
               "select coalesce([相关人员],'') as [相关人员],%1 as [借入],%2 as [归还],%3 as [借出],"
               "%4 as [收回],%5 as [借入未还],%6 as [借出未收] from [借贷登记] where [日期]<=:rq "
               "group by coalesce([相关人员],'') having %5<>0 or %6<>0 order by coalesce([相关人员],'')")
        .arg(of("借入"), of("归还"), of("借出"), of("收回"), borrowed, lent);
}

} // namespace loans
