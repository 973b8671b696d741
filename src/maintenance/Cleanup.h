#pragma once

#include <QStringList>

class DMForm;

namespace cleanup {

// The tables emptied, in this order: the children, staff, introducers and every business record.
// The basic data (classes, standards, items, operators and their rights, settings) stays.
QStringList tables();

// One delete per table, each committed by itself; a refusal stops the sequence (the tables
// before it stay empty) and is thrown as DbError.
void run(DMForm& dm);

} // namespace cleanup
