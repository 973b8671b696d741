#pragma once

#include "core/Money.h"
#include "data/Records.h"

#include <QDate>
#include <QList>

class DMForm;
class Dataset;

// One fee and refund booking: a row of [幼儿收退费]. The class, number and name are the child's,
// copied when the booking is made; the ten items are in the fixed order of bookitems::feeItems().
struct Booking {
    QDate date;
    Money total;
    QString className, number, name;
    QList<Money> items;
    Money refund;
    QString remark;

    static Booking fromRow(const Dataset& row);
};

namespace fees {

// The column of a refusal that asks the operator to choose a child in the tree (told with an
// exclamation, not an error).
inline const char* const kChildColumn = "学生姓名";

// What a booking needs before it is written, in this order: a child chosen, a fee standard chosen
// (standardName, which the booking does not keep), a real date.
Check check(const Booking& b, const QString& standardName);

// Items less refund; negative when more is refunded than the items come to.
Money total(const QList<Money>& items, Money refund);

// Writes the booking as a new row through ADOQ_change: number, name and remark trimmed, the class
// as chosen, the amounts exact, the total as given. Returns the new row's key. Throws DbError.
qint64 book(DMForm& dm, const Booking& b);

} // namespace fees
