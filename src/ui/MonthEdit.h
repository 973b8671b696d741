#pragma once

#include <QDateEdit>

// A month box: year and month (yyyy-mm), stepped with the arrows or typed.
class MonthEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit MonthEdit(QWidget* parent = nullptr);

    // The first day of the month shown.
    QDate month() const;
    // Shows the month of day.
    void setMonth(const QDate& day);
};
