#pragma once

#include "core/Money.h"

#include <QLineEdit>

// An amount box: exact amounts with at most two decimals, shown as 0.00, up to 99,999,999.99
// either way (Money::kLargestEntryCents).
class CurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget* parent = nullptr);

    // Empty counts as 0.00.
    Money value() const;
    void setValue(Money m);
    bool isValidInput() const;

signals:
    void valueChanged(Money m);

protected:
    void focusOutEvent(QFocusEvent* e) override;
};
