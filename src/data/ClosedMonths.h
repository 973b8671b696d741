#pragma once

#include "data/DbError.h"
#include "data/Records.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The month close: once a month's figures are reported, the month is closed, and from then on no
// row of the five money books (fees, salaries, commissions, other income/expense, loans) dated in
// it is added, changed or deleted, in any window; the journal and the reports still read them.
// Months close in order, each the month after the last closed one, so the books are closed up to
// and including the last closed month; only that one can be opened again. Kept in [月结] (month
// as yyyy-mm, operator, time).
namespace closedmonths {

// The books a close holds, each dated by its [日期].
const QStringList& books();

// yyyy-mm
QString monthText(const QDate& day);
// "2026-11 已月结，不能增加、修改或删除该月的记录。"
QString refusalText(const QDate& month);

// A write refused because it touches a closed month.
class MonthClosedError : public DbError {
public:
    using DbError::DbError;
};

struct Closing {
    QDate month; // its first day
    QString operatorName;
    QString time; // yyyy-mm-dd hh:mm:ss
};

// Every close in force, the latest first.
QList<Closing> closings(Database& db);
// The first day of the last closed month; invalid when no month is closed.
QDate lastClosed(Database& db);
// Whether day lies in a closed month.
bool isClosed(Database& db, const QDate& day);

// Refuses with MonthClosedError a write to a book that touches a closed month: a new row dated
// in one, a row changed from or to a date in one, a row of one deleted. A statement over many
// rows of a book (key 0) is refused while any month is closed. Writes to other tables pass.
// Throws DbError when the books cannot be read.
void refuseWrite(Database& db, const RowWrite& write);
// The statements refuseWrite runs for a new row, to be compiled ahead.
QStringList writeCheckStatements();

// The month the window offers: the one after the last closed, or with none closed the month
// before today's.
QDate nextToClose(Database& db, const QDate& today);
// Why month cannot be closed today; empty when it can.
QString closeRefusal(Database& db, const QDate& month, const QDate& today);
// Closes month (checked again inside the transaction: another computer may have closed it).
// Throws DbError with the refusal.
void close(Database& db, const QDate& month, const QDate& today, const QString& operatorName,
           const QDateTime& time);
// Opens the last closed month again and gives it, the operations log told in the same transaction.
// Throws DbError when none is closed.
QDate reopenLast(Database& db, const QString& operatorName, const QDateTime& time);

} // namespace closedmonths
