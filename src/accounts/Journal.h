#pragma once

#include "core/Money.h"
#include "core/Progress.h"

#include <QDate>
#include <QString>
#include <QStringList>

class DMForm;

// The income/expense journal [收支日记帐]: a work table emptied and rebuilt from the five books
// (fees and refunds, salaries, loans, commissions, other income and expense), one signed amount
// per movement: money received positive, money paid out negative.
namespace journal {

// Empties the journal, as its opening does. Throws DbError.
void clear(DMForm& dm);

// Rebuilds the journal for the days from..to, both included (nothing when from lies after to).
// One transaction: the journal is either the new period's or, when anything fails, left exactly
// as it was. The five books' shared datasets are left unfiltered and closed, and ADODS_szrjz
// closed. Returns the rows written. Throws DbError (an invalid date, an engine refusal). Stopped by
// the progress (Cancelled), the transaction is rolled back: the journal stays the one before.
int rebuild(DMForm& dm, const QDate& from, const QDate& to, Progress& progress = Progress::none());

// The cash position of a period.
struct Position {
    Money opening; // every amount of the books dated before the period
    Money income;  // what the period's journal received
    Money expense; // what it paid out (a positive amount)
    Money closing; // opening + income - expense
};

// The position of the period the journal was last rebuilt for, starting on from: the opening
// balance read from the five books, the period's income and expense from the journal's rows.
// Throws DbError.
Position position(DMForm& dm, const QDate& from);

// The statements of the rebuild, one per book in the order they are written; each takes the
// period as :rq1 and :rq2. The benchmark runs the same text on the bare engine.
QStringList rebuildStatements();

} // namespace journal
