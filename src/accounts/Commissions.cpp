/*
 * Maps a Commission to its database row, checks it before saving and opens the children of an
 * introducer. One layout serves both reading and writing, so the two directions cannot drift
 * apart.
 */
#include "accounts/Commissions.h"

#include "data/DMForm.h"
#include "data/RecordLayout.h"

namespace {

const RecordLayout<Commission>& layout() {
    // Built on the first call and kept, since the mapping is the same for every row.
    static const RecordLayout<Commission> l("支付佣金", {{"日期", "rq", &Commission::date},
                                                         {"介绍人姓名", "jsrxm", &Commission::introducer},
                                                         {"支付金额", "zfje", &Commission::amount},
                                                         {"备注", "bz", &Commission::remark}});
    return l;
}

} // namespace

Commission Commission::fromRow(const Dataset& row) {
    return layout().fromRow(row);
}

namespace commissions {

Check check(const Commission& c) {
    // A name of spaces alone counts as empty.
    if (c.introducer.trimmed().isEmpty())
        return Refusal{QStringLiteral("介绍人姓名"), QStringLiteral("介绍人姓名不能为空！")};
    // Zero is accepted: 0.00 passes and -0.01 is refused.
    if (c.amount < Money{})
        return Refusal{QStringLiteral("支付金额"), QStringLiteral("支付金额不能为负数！")};
    return std::nullopt;
}

qint64 store(DMForm& dm, const Commission& c, qint64 key) {
    return layout().store(dm, c, key);
}

void showChildren(DMForm& dm, const QVariant& introducer) {
    Dataset& q = dm.ADOQ_xgye;
    // The query is closed first so that open() runs it again with the new parameter.
    q.close();
    // [介绍人]=NULL holds for no child, whatever the introducers are called.
    q.setParam(QStringLiteral("jsr"), introducer);
    q.open();
}

} // namespace commissions
