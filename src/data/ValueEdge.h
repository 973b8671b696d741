#pragma once

#include "data/Database.h"

#include <QDate>
#include <QString>
#include <QVariant>

// The data layer's edge, the same whatever engine holds the data: what a money or date column
// accepts and gives back, and what the operator is told when an engine refuses.
namespace valueedge {

// The stored form of a value for a column of the type: exact cents (a Money) for money,
// yyyy-mm-dd (a QDate) for a date, NULL for nothing; other columns take the value as it is. A
// plain number for money is an amount in yuan, as typed. What cannot be read so is refused with
// a DbError naming the column.
QVariant columnForm(FieldType type, const QString& column, const QVariant& value);

// A date stored as exactly yyyy-mm-dd, read from its bytes (lists read thousands of dates); an
// invalid date for anything else.
QDate storedDate(const char* text, int size);

// What kind of refusal an engine gave, as far as the operator can act on it.
enum class Trouble {
    Other,
    DiskFull,
    ReadOnly,
    Damaged,
    NotADatabase, // no database at all, or one under another key
    Io,
    CantOpen,
    Busy,
    Permission,
    NoMemory,
    Unreachable // the database server cannot be reached
};

// What the operator is told of a refusal during work: for the refusals an office can act on (a
// full disk, a file that cannot be written, read or trusted) what happened and what to do, with
// the engine's text as the detail; any other refusal (a statement, a constraint, a trigger's
// message) as the engine says it.
QString operatorText(Trouble trouble, const QString& engineText);
// Why an operation on the database as a whole (backup, check, compaction) failed, in a few words.
QString fileReason(Trouble trouble, const QString& engineText);
// The refusal as an exception: a DbBusyError when another program holds the data, else a
// DbError. code is the engine's own result code, kept for the data layer.
[[noreturn]] void refuse(Trouble trouble, int code, const QString& engineText, bool wholeFile = false);

} // namespace valueedge
