#pragma once

#include "accounts/Salaries.h"
#include "ui/DeskWindow.h"

class AmountBoxes;
class CurrencyEdit;
class DateEdit;
class QComboBox;
class QPlainTextEdit;
class QToolButton;

// The salary payment "支付教工工资": a staff member from the department tree, a salary standard that
// fills the pay, the deduction, "支付". The window stays open for the next payment.
class TjggzsForm : public DeskWindow {
    Q_OBJECT
public:
    explicit TjggzsForm(AppContext& ctx, QWidget* parent = nullptr);

    // "支付" on the list: the tree and the standards read again, name and number empty, the remark
    // "支付工资", today, every amount 0.
    bool prepareAdd() override;

    SalaryPayment values() const;

    void ComboBox1Change();
    // "…" beside the standards: the register shown (standardsWanted()), then the list read again.
    void SpeedButton1Click();
    void BitBtn1Click();

    DateEdit* DateEdit1;
    QComboBox* ComboBox1;
    QToolButton* SpeedButton1;
    // The pay items CurrencyEdit1 … CurrencyEdit4, the deduction CurrencyEdit5 and the total
    // CurrencyEdit6, kept up to date as any of them changes.
    AmountBoxes* amounts;
    CurrencyEdit* CurrencyEdit1;
    CurrencyEdit* CurrencyEdit2;
    CurrencyEdit* CurrencyEdit3;
    CurrencyEdit* CurrencyEdit4;
    CurrencyEdit* CurrencyEdit5;
    CurrencyEdit* CurrencyEdit6;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

signals:
    // "工资标准设置": the salary standards are wanted (shown modally by whoever listens).
    void standardsWanted();
};
