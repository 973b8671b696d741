#pragma once

#include "core/Progress.h"

#include <QStringList>

class DMForm;

namespace cleanup {

// The tables emptied, in this order: the month closes first (the books they hold are emptied
// too), then the children, staff, introducers and every business record with the receipt numbers
// of the fee bookings. The basic data (classes, standards, items, operators and their rights,
// settings) stays, and so do the voided receipts and each year's last receipt number, so that no
// number is given twice.
QStringList tables();

// "已月结至 2024-04" when months are closed, else empty: what the question before a cleanup names.
QString closedMonthsNote(DMForm& dm);

// One delete per table, each committed by itself with its row in the operations log (which is
// never emptied); a refusal stops the sequence (the tables before it stay empty) and is thrown as
// DbError. The progress hears after each table.
void run(DMForm& dm, Progress& progress = Progress::none());

} // namespace cleanup
