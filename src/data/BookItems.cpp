#include "data/BookItems.h"

#include "data/Dataset.h"
#include "data/DbError.h"

namespace bookitems {

const QList<BookItem>& feeItems() {
    static const QList<BookItem> items = {
        {QStringLiteral("管 理 费："), QStringLiteral("管理费"), QStringLiteral("glf"),
         QStringLiteral("管理"), 10.4},
        {QStringLiteral("保 教 费："), QStringLiteral("保教费"), QStringLiteral("bjiaof"),
         QStringLiteral("保教"), 12.6},
        {QStringLiteral("保 健 费："), QStringLiteral("保健费"), QStringLiteral("bjianf"),
         QStringLiteral("保健"), 10.4},
        {QStringLiteral("体 检 费："), QStringLiteral("体检费"), QStringLiteral("tjf"),
         QStringLiteral("体检"), 10.4},
        {QStringLiteral("伙食预交费："), QStringLiteral("伙食预交费"), QStringLiteral("hsyjf"),
         QStringLiteral("伙食预交"), 12.6},
        {QStringLiteral("生活用品费："), QStringLiteral("生活用品费"), QStringLiteral("shypf"),
         QStringLiteral("生活用品"), 12.6},
        {QStringLiteral("书 本 费："), QStringLiteral("书本费"), QStringLiteral("sbf"),
         QStringLiteral("书本"), 10.4},
        {QStringLiteral("伙 食 费："), QStringLiteral("伙食费"), QStringLiteral("hsf"),
         QStringLiteral("伙食"), 12.6},
        {QStringLiteral("接 送 费："), QStringLiteral("接送费"), QStringLiteral("jsf"),
         QStringLiteral("接送"), 10.4},
        {QStringLiteral("其它费用："), QStringLiteral("其它费用"), QStringLiteral("qtfy"),
         QStringLiteral("其它"), 10.4},
    };
    return items;
}

const QList<BookItem>& payItems() {
    static const QList<BookItem> items = {
        {QStringLiteral("基本工资："), QStringLiteral("基本工资"), QStringLiteral("jbgz"),
         QStringLiteral("基本工资")},
        {QStringLiteral("补    贴："), QStringLiteral("补贴"), QStringLiteral("bt"), QStringLiteral("补贴")},
        {QStringLiteral("奖    金："), QStringLiteral("奖金"), QStringLiteral("jj"), QStringLiteral("奖金")},
        {QStringLiteral("其    它："), QStringLiteral("其它"), QStringLiteral("qt"), QStringLiteral("其它")},
    };
    return items;
}

Money total(const QList<Money>& amounts, Money takenOff) {
    std::optional<Money> sum = Money();
    for (Money m : amounts)
        if (sum) sum = sum->plus(m);
    if (sum) sum = sum->minus(takenOff);
    if (!sum) throw DbError(totalOutOfRange());
    return *sum;
}

QString totalOutOfRange() {
    return QStringLiteral("合计金额超出范围，请检查各项金额！");
}

std::optional<QList<Money>> standardAmounts(Dataset& query, const QString& name,
                                            const QList<BookItem>& items) {
    query.close();
    query.setParam(QStringLiteral("bzmc"), name);
    query.open();
    std::optional<QList<Money>> out;
    if (query.recordCount() > 0) {
        out.emplace();
        for (const BookItem& item : items)
            out->append(query.field(item.column).value<Money>());
    }
    query.close();
    return out;
}

} // namespace bookitems
