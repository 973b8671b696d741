#pragma once

#include "data/BookItems.h"
#include "data/Records.h"

class DMForm;
class Dataset;

// One fee and refund booking: a row of [幼儿收退费]. The class, number and name are the child's,
// copied when the booking is made; the ten items are in the fixed order of bookitems::feeItems(),
// takenOff is the refund.
struct Booking : ItemBooking {
    QString className;

    static Booking fromRow(const Dataset& row);
};

namespace fees {

// What a booking needs before it is written, in this order: a child chosen (told as a reminder,
// not an error), a fee standard chosen. The date box is the window's to check.
Check check(const Booking& b);

// Writes the booking as a new row: number, name and remark trimmed, the class as chosen, the
// amounts exact, the total by the one rule (bookitems::total); in the same transaction it takes
// the year's next receipt number (receiptno::of gives it). Returns the new row's key. Throws
// DbError.
qint64 book(DMForm& dm, const Booking& b);
// Compiles what book runs (the row's insert and its reading for the operations log, the
// closed-month check, the receipt number's statements), so that the desk's first booking does not wait for it; the operations log's
// statements are compiled by the sign-in's own row. A statement that cannot be compiled now is
// told at the booking.
void prepareBooking(DMForm& dm);

// Deletes the list's current booking after its receipt number is kept as a void with the
// operator and the time, both in one transaction. Throws DbError (nothing is deleted then).
void remove(DMForm& dm, Dataset& list, const QString& operatorName, const QDateTime& time);

} // namespace fees
