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

QStringList types() {
    return {QStringLiteral("借入"), QStringLiteral("归还"), QStringLiteral("借出"), QStringLiteral("收回")};
}

Check check(const Loan& l) {
    if (l.type.trimmed().isEmpty())
        return Refusal{QStringLiteral("借贷类型"), QStringLiteral("借贷类型不能为空！")};
    if (l.amount < Money{}) return Refusal{QStringLiteral("金额"), QStringLiteral("金额不能为负数！")};
    return std::nullopt;
}

qint64 store(DMForm& dm, const Loan& l, qint64 key) {
    return layout().store(dm, l, key);
}

} // namespace loans
