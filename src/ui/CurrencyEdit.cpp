#include "ui/CurrencyEdit.h"

#include <QRegularExpressionValidator>

CurrencyEdit::CurrencyEdit(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^-?\\d{0,8}(\\.\\d{0,2})?$")), this));
    setText(QStringLiteral("0.00"));
    connect(this, &QLineEdit::textChanged, this, [this] { emit valueChanged(value()); });
}

Money CurrencyEdit::value() const {
    if (text().trimmed().isEmpty() || text().trimmed() == QLatin1String("-")) return {};
    return Money::parse(text()).value_or(Money{});
}

void CurrencyEdit::setValue(Money m) {
    setText(m.toString());
}

bool CurrencyEdit::isValidInput() const {
    const QString t = text().trimmed();
    if (t.isEmpty() || t == QLatin1String("-")) return true;
    // Typing stops at eight digits; an amount set from elsewhere is held to the same limit.
    const std::optional<Money> m = Money::parse(t);
    return m && m->isEntry();
}

void CurrencyEdit::focusOutEvent(QFocusEvent* e) {
    if (isValidInput()) setValue(value());
    QLineEdit::focusOutEvent(e);
}
