#include "ui/DateEdit.h"

#include "core/Dates.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QStyle>

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    setMaxLength(10);
    QAction* pick = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    pick->setToolTip(QStringLiteral("选择日期"));
    connect(pick, &QAction::triggered, this, &DateEdit::showCalendar);
    connect(this, &QLineEdit::textChanged, this, [this] {
        markValidity();
        emit dateChanged(date());
    });
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 40);
}

QDate DateEdit::date() const {
    return dates::fromText(text());
}

void DateEdit::setDate(const QDate& d) {
    setText(dates::toText(d));
}

void DateEdit::focusOutEvent(QFocusEvent* e) {
    // Normalise "2024-5-7" to "2024-05-07".
    const QDate d = date();
    if (d.isValid() && text() != dates::toText(d)) setDate(d);
    QLineEdit::focusOutEvent(e);
}

void DateEdit::markValidity() {
    setToolTip(isValidInput() ? QString() : QStringLiteral("日期无效，请按 yyyy-mm-dd 输入"));
    QFont f = font();
    f.setItalic(!isValidInput());
    setFont(f);
}

void DateEdit::showCalendar() {
    if (!calendar_) {
        calendar_ = new QCalendarWidget(this);
        calendar_->setWindowFlags(Qt::Popup);
        calendar_->setGridVisible(true);
        connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate d) {
            setDate(d);
            calendar_->hide();
            setFocus();
        });
    }
    calendar_->setSelectedDate(date().isValid() ? date() : QDate::currentDate());
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
}
