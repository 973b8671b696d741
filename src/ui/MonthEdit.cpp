#include "ui/MonthEdit.h"

MonthEdit::MonthEdit(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("yyyy-MM"));
    setCalendarPopup(false);
    setMinimumDate(QDate(1900, 1, 1));
    setMaximumDate(QDate(9999, 12, 1));
    setCurrentSection(QDateTimeEdit::MonthSection);
}

QDate MonthEdit::month() const {
    const QDate d = date();
    return QDate(d.year(), d.month(), 1);
}

void MonthEdit::setMonth(const QDate& day) {
    if (day.isValid()) setDate(QDate(day.year(), day.month(), 1));
}
