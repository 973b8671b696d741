#pragma once

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QString>

class DMForm;

// The meal fee refunded for the days a child was away in a month: the days away (病假, 事假,
// 缺勤) × the 伙食费 of the child's fee standard ÷ the class's school days that month (the days
// its attendance was taken), booked as one refund per child into the fee records, at most once
// per child and month.
struct MealRefundLine {
    QString number, name;
    QString className;   // the class whose attendance it is
    QString bookedClass; // the child's class in the register, copied into the booking
    QString standard;
    Money mealFee;
    int away = 0;
    int schoolDays = 0;
    Money amount;
    // Why the child cannot be refunded (already refunded, no fee standard …); empty when it can.
    QString note;
    bool refundable() const { return note.isEmpty(); }
};

namespace mealrefund {

// away × meal ÷ schoolDays to the fen, half a fen up; 0 without school days or days away.
Money amount(int away, Money meal, int schoolDays);

// "2024-05 缺勤 3 天退伙食费"
QString remark(const QDate& month, int away);

// The children of the class who were away in the month, ordered by number, then name, each with
// its refund or the note why there is none. Throws DbError.
QList<MealRefundLine> lines(DMForm& dm, const QString& className, const QDate& month);

struct Result {
    int booked = 0;
    Money total;
    // Non-empty when nothing was booked: who had been refunded for the month already.
    QString refusal;
};

// Books the refundable lines, dated today, in one transaction: each a fee booking (every item
// 0, 退费 the amount, total its negative, the remark above) and its row in [伙食费退费记录]. A
// child already refunded for the month refuses the whole run; a refund whose booking has been
// deleted since no longer counts. Throws DbError (nothing is booked then either).
Result book(DMForm& dm, const QDate& month, const QList<MealRefundLine>& chosen, const QDate& today);

} // namespace mealrefund
