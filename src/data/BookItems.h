#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>
#include <optional>

class Dataset;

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

// The total of a booking or payment: the items' sum less what is taken off (a refund, a
// deduction). Negative when more is taken off than the items come to. A total beyond the range
// of Money (amounts written by another program) throws DbError(totalOutOfRange()).
Money total(const QList<Money>& amounts, Money takenOff);
QString totalOutOfRange();

// The amounts of the standard named name, in the items' order, read through the standard's query
// (ADOQ_xzsf, ADOQ_xzgz: parameter bzmc, closed afterwards); nullopt when no standard has that
// name. Throws DbError.
std::optional<QList<Money>> standardAmounts(Dataset& query, const QString& name,
                                            const QList<BookItem>& items);

} // namespace bookitems
