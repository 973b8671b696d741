#include "accounts/OtherIncome.h"

#include "data/DMForm.h"
#include "data/RecordLayout.h"

namespace {

const RecordLayout<OtherBooking>& layout() {
    static const RecordLayout<OtherBooking> l("其它收支", {{"日期", "rq", &OtherBooking::date},
                                                           {"收支项目", "szxm", &OtherBooking::item},
                                                           {"类型", "lx", &OtherBooking::type},
                                                           {"金额", "je", &OtherBooking::amount},
                                                           {"备注", "bz", &OtherBooking::remark}});
    return l;
}

const RecordLayout<IncomeItem>& itemLayout() {
    static const RecordLayout<IncomeItem> l(
        "收支项目", {{"收支项目", "szxm", &IncomeItem::name}, {"类型", "lx", &IncomeItem::type}});
    return l;
}

} // namespace

OtherBooking OtherBooking::fromRow(const Dataset& row) {
    return layout().fromRow(row);
}

namespace otherincome {

QStringList types() {
    return {QStringLiteral("收入"), QStringLiteral("支出")};
}

Check check(const OtherBooking& b) {
    if (b.item.trimmed().isEmpty())
        return Refusal{QStringLiteral("收支项目"), QStringLiteral("收支项目不能为空！")};
    if (b.type.trimmed().isEmpty()) return Refusal{QStringLiteral("类型"), QStringLiteral("类型不能为空！")};
    if (b.amount < Money{}) return Refusal{QStringLiteral("金额"), QStringLiteral("金额不能为负数！")};
    return std::nullopt;
}

qint64 store(DMForm& dm, const OtherBooking& b, qint64 key) {
    return layout().store(dm, b, key);
}

QString itemType(DMForm& dm, const QString& item) {
    const auto row = firstRow(dm.ADOQ_szlx, {{QStringLiteral("szxm"), item}});
    return row ? row->value(QStringLiteral("类型")).toString() : QString();
}

Check checkItem(const IncomeItem& i) {
    if (i.name.trimmed().isEmpty())
        return Refusal{QStringLiteral("收支项目"), QStringLiteral("收支项目不能为空！")};
    if (i.type.trimmed().isEmpty()) return Refusal{QStringLiteral("类型"), QStringLiteral("类型不能为空！")};
    return std::nullopt;
}

qint64 addItem(DMForm& dm, const IncomeItem& i) {
    return itemLayout().store(dm, i, 0);
}

} // namespace otherincome
