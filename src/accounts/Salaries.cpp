#include "accounts/Salaries.h"

#include "data/RecordLayout.h"

namespace {

const RecordLayout<SalaryPayment>& layout() {
    using P = SalaryPayment;
    using L = RecordLayout<P>;
    static const L l("教工工资", {{"日期", "rq", &P::date},
                                  {"合计金额", "hjje", &P::total},
                                  {"工号", "gh", &P::number},
                                  {"教工姓名", "jgxm", &P::name},
                                  L::items(&P::items, bookitems::payItems()),
                                  {"扣除", "kc", &P::takenOff},
                                  {"备注", "bz", &P::remark}});
    return l;
}

} // namespace

namespace salaries {

Check check(const SalaryPayment& p) {
    if (p.name.trimmed().isEmpty())
        return Refusal{QStringLiteral("教工姓名"), QStringLiteral("教师姓名不能为空！")};
    if (p.standard.trimmed().isEmpty())
        return Refusal{QStringLiteral("工资标准"), QStringLiteral("工资标准不能为空！")};
    const QList<BookItem>& items = bookitems::payItems();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (p.items.value(i) < Money{})
            return Refusal{items[i].column, QStringLiteral("%1不能为负数！").arg(items[i].column)};
    if (p.takenOff < Money{}) return Refusal{QStringLiteral("扣除"), QStringLiteral("各项扣除不能为负数！")};
    return std::nullopt;
}

qint64 store(DMForm& dm, const SalaryPayment& p) {
    SalaryPayment written = p;
    written.total = bookitems::total(p);
    return layout().store(dm, written, 0);
}

} // namespace salaries
