#pragma once

#include "data/Records.h"

#include <QDate>
#include <QList>
#include <QString>

class DMForm;

// One child on one day of the attendance register.
struct AttendanceEntry {
    QString number, name;
    QString status; // one of attendance::statuses()
    QString remark;
};

// A class's attendance on one day, as the morning window shows and saves it.
struct AttendanceDay {
    QDate date;
    QString className;
    QList<AttendanceEntry> entries;
    // Whether the day had been saved for this class when it was read.
    bool saved = false;
};

namespace attendance {

// The class's roster on a day: the rows saved for it, and the register's children of the class
// that are not among them (leaving out those who entered the kindergarten after that day), each
// 出勤 unless a row of that day in another class says otherwise (a child moved to this class after
// the other class's attendance was taken). Ordered by number, then name. Throws DbError.
AttendanceDay loadDay(DMForm& dm, const QString& className, const QDate& day);

// A class and a real day up to today, someone to register, and every child known once (two with
// the same number, or two without a number and with the same name, cannot be told apart).
Check check(const AttendanceDay& d, const QDate& today);

// Replaces the class's rows of that day by the day's entries in one transaction (texts trimmed).
// A child with a number who stands in another class's rows of the day moves here, so that every
// child has one row a day; when that row names another child, the number is given twice in the
// register and nothing is written (the refusal says so). Throws DbError.
Check saveDay(DMForm& dm, const AttendanceDay& d);

struct Counts {
    int expected = 0, present = 0, sick = 0, leave = 0, absent = 0;
};
Counts counts(const QList<AttendanceEntry>& entries);
// "应到 25 人，实到 23 人，病假 1 人，事假 1 人", with "，缺勤 n 人" when anyone is absent.
QString countsText(const Counts& c);

} // namespace attendance
