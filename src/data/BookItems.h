#pragma once

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Dataset;

// The amounts of the books, in their fixed order: the caption in the entry windows, the column
// (also the receipt's caption), the statement parameter, the short caption of the report columns
// and the width of such a column in mm (wider where the amounts run to thousands).
struct BookItem {
    QString label;
    QString column;
    QString param;
    QString shortCaption;
    double reportMm = 0;
};

// What a fee booking and a salary payment share: the day, who (number and name), one amount per
// item of the book's list, what is taken off (a refund, a deduction), the total and a remark;
// the standard is what the operator picked to fill the amounts (required, not written).
struct ItemBooking {
    QDate date;
    Money total;
    QString number, name;
    QList<Money> items;
    Money takenOff;
    QString remark;
    QString standard;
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
// The one rule of a booking's or payment's total: its items less what is taken off.
inline Money total(const ItemBooking& b) {
    return total(b.items, b.takenOff);
}
QString totalOutOfRange();

// The amounts of the standard named name, in the items' order, read through the standard's query
// (ADOQ_xzsf, ADOQ_xzgz: parameter bzmc, closed afterwards); nullopt when no standard has that
// name. Throws DbError.
std::optional<QList<Money>> standardAmounts(Dataset& query, const QString& name,
                                            const QList<BookItem>& items);

} // namespace bookitems
