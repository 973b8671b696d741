#pragma once

#include "accounts/Loans.h"
#include "ui/RecordEditor.h"

class CurrencyEdit;
class DateEdit;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// A loan movement "借贷登记": its type, amount, the other party and a remark. Closes after each save.
class TjddjsForm : public RecordEditor<Loan> {
    Q_OBJECT
public:
    explicit TjddjsForm(AppContext& ctx, QWidget* parent = nullptr);

    Loan values() const override;
    void fill(const Loan& l) override;

    void BitBtn1Click();

    DateEdit* DateEdit1;
    QComboBox* ComboBox1;
    CurrencyEdit* CurrencyEdit1;
    QLineEdit* Edit1;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    // "增加": no type, no party, no remark, amount 0, today.
    Loan blank() const override;
};
