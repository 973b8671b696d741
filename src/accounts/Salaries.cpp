#include "accounts/Salaries.h"

#include "data/BookItems.h"
#include "data/DMForm.h"
#include "data/RecordLayout.h"

namespace {

const RecordLayout<SalaryPayment>& layout() {
    static const RecordLayout<SalaryPayment> l("教工工资", {{"日期", "rq", &SalaryPayment::date},
                                                            {"合计金额", "hjje", &SalaryPayment::total},
                                                            {"工号", "gh", &SalaryPayment::number},
                                                            {"教工姓名", "jgxm", &SalaryPayment::name},
                                                            {"基本工资", "jbgz", &SalaryPayment::basic},
                                                            {"补贴", "bt", &SalaryPayment::allowance},
                                                            {"奖金", "jj", &SalaryPayment::bonus},
                                                            {"其它", "qt", &SalaryPayment::other},
                                                            {"扣除", "kc", &SalaryPayment::deduction},
                                                            {"备注", "bz", &SalaryPayment::remark}});
    return l;
}

} // namespace

namespace salaries {

Money total(const SalaryPayment& p) {
    return bookitems::total(pay(p), p.deduction);
}

QList<Money> pay(const SalaryPayment& p) {
    return {p.basic, p.allowance, p.bonus, p.other};
}

void setPay(SalaryPayment& p, const QList<Money>& items) {
    p.basic = items.value(0);
    p.allowance = items.value(1);
    p.bonus = items.value(2);
    p.other = items.value(3);
}

Check check(const SalaryPayment& p) {
    if (p.name.trimmed().isEmpty())
        return Refusal{QStringLiteral("教工姓名"), QStringLiteral("教师姓名不能为空！")};
    if (p.standard.trimmed().isEmpty())
        return Refusal{QStringLiteral("工资标准"), QStringLiteral("工资标准不能为空！")};
    const std::pair<QString, Money> amounts[] = {{QStringLiteral("基本工资"), p.basic},
                                                 {QStringLiteral("补贴"), p.allowance},
                                                 {QStringLiteral("奖金"), p.bonus},
                                                 {QStringLiteral("其它"), p.other},
                                                 {QStringLiteral("扣除"), p.deduction}};
    for (const auto& [column, amount] : amounts)
        if (amount < Money{})
            return Refusal{column,
                           QStringLiteral("%1不能为负数！")
                               .arg(column == QStringLiteral("扣除") ? QStringLiteral("各项扣除") : column)};
    return std::nullopt;
}

qint64 store(DMForm& dm, const SalaryPayment& p) {
    SalaryPayment s = p;
    s.total = total(p);
    return layout().store(dm, s, 0);
}

QString staffNumber(DMForm& dm, const QString& name) {
    const auto row = firstRow(dm.ADOQ_jsgh, {{QStringLiteral("xm"), name}});
    return row ? row->value(QStringLiteral("工号")).toString() : QString();
}

} // namespace salaries
