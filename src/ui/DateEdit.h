#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

// A date box: holds yyyy-mm-dd or nothing, with a calendar drop-down.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The date shown; invalid when empty or not a date.
    QDate date() const;
    void setDate(const QDate& d); // an invalid date empties the box
    bool isEmpty() const { return text().trimmed().isEmpty(); }
    // Empty or a real calendar date.
    bool isValidInput() const { return isEmpty() || date().isValid(); }

signals:
    void dateChanged(const QDate& d);

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    void showCalendar();
    void markValidity();
    QCalendarWidget* calendar_ = nullptr;
};
