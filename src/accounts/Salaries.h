#pragma once

#include "data/BookItems.h"
#include "data/Records.h"

class DMForm;

// One salary payment to a staff member: the four pay items of bookitems::payItems(), takenOff the
// deduction (扣除).
struct SalaryPayment : ItemBooking {};

namespace salaries {

// The name and the standard are required; no amount is below zero.
Check check(const SalaryPayment& p);
// Writes a new payment, its total by the one rule (bookitems::total). Returns the key. Throws
// DbError.
qint64 store(DMForm& dm, const SalaryPayment& p);

} // namespace salaries
