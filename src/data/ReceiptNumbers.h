#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class Database;

// The numbers of the fee receipts: "No." + the year + a six-digit serial (No.2026000123), one per
// fee booking, in a table beside the booking's key. The year is that of the booking's date, so the
// number matches the date the receipt shows. Each year's serial runs on from 000001 and is never
// given twice: a deleted booking's number stays used, its deletion kept as a void.
namespace receiptno {

struct Number {
    int year = 0;
    int serial = 0;
    bool isNull() const { return serial == 0; }
    // "No.2026000123"; empty for no number.
    QString text() const;
    bool operator==(const Number&) const = default;
};

// Gives booking (a key of [幼儿收退费]) the next number of date's year. Runs in the caller's
// transaction (the booking's insert), or in one of its own: the booking and its number are kept
// together or not at all. Throws DbError.
Number take(Database& db, qint64 booking, const QDate& date);
// The statements take runs for a year already begun, to be compiled ahead.
QStringList takeStatements();

// The number of a booking; a null one for a booking made before receipts were numbered.
Number of(Database& db, qint64 booking);

// Before booking is deleted: its number is kept as a void with what the receipt said and who
// deleted it when. Nothing for a booking without a number. In the caller's transaction (the
// delete). Throws DbError.
void voidFor(Database& db, qint64 booking, const QString& operatorName, const QDateTime& time);

// The form of the time columns: yyyy-mm-dd hh:mm:ss.
QString timeText(const QDateTime& t);

} // namespace receiptno
