#pragma once

#include <QList>
#include <QString>

// The amounts of the books, in their fixed order: the caption in the entry windows, the column,
// the statement parameter, and the short caption of the report columns.
struct BookItem {
    QString label;
    QString column;
    QString param;
    QString shortCaption;
};

namespace bookitems {

// 管理费 … 其它费用: the ten fee items of a fee standard, a booking and its receipt.
const QList<BookItem>& feeItems();
// 基本工资, 补贴, 奖金, 其它: the pay items of a salary standard and a payment.
const QList<BookItem>& payItems();

} // namespace bookitems
