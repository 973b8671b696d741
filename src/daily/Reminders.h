#pragma once

#include <QDate>
#include <QString>
#include <optional>

class DMForm;

// The reminders of the day: children's birthdays and daily work falling within the next days.
namespace reminders {

// The one row of [提醒设置].
struct Settings {
    qint64 birthdayDays = 0; // [生日提醒]
    qint64 workDays = 0;     // [工作提醒]
    bool atSignIn = false;   // [每日提醒]
};
// Throws DbError.
Settings read(DMForm& dm);
void save(DMForm& dm, const Settings& s);
// A day count as typed in the settings window: digits only, 0 to 2147483647; nullopt otherwise.
std::optional<qint64> dayCount(const QString& text);

// This year's birthday of a child born on birth; one born on 29 February has it on 28 February
// in a year without that day.
QDate birthdayIn(int year, const QDate& birth);
// Reminded: this calendar year's birthday lies between today and today + days, both included.
// A birthday already past this year, or early next year, is not.
bool birthdayDue(const QDate& birth, const QDate& today, qint64 days);
// The last day of a look-ahead of days from today (the latest day a date can be written as,
// for day counts that reach past it).
QDate lastDay(const QDate& today, qint64 days);

// [临时生日提醒] emptied and filled again with the children whose birthday is due, in the order
// of the register. Returns how many. Throws DbError.
int computeBirthdays(DMForm& dm, const QDate& today, qint64 days);
// The work list (ADODS_tmpgztx) opened on the tasks dated today to today + days, by date.
// Returns how many. Throws DbError.
int openWork(DMForm& dm, const QDate& today, qint64 days);
// The birthday list (ADODS_tmpsrtx) opened on the last computation. Throws DbError.
int openBirthdays(DMForm& dm);

} // namespace reminders
