#pragma once

#include "accounts/Fees.h"
#include "accounts/Receipt.h"
#include "ui/DeskWindow.h"

class AmountBoxes;
class DateEdit;
class QComboBox;
class QPlainTextEdit;
class QToolButton;

// The fee desk "幼儿收退费": the child is picked in the tree of classes, a fee standard fills the
// ten items, the operator adjusts them and the refund and presses "收费": the booking is written,
// its receipt previewed, and the window waits for the next child with the amounts kept.
class TyesfsForm : public DeskWindow {
    Q_OBJECT
public:
    explicit TyesfsForm(AppContext& ctx, QWidget* parent = nullptr);

    // The list's "收费": the tree and the standards read again, the boxes reset (remark
    // "幼儿收费", amounts 0.00, today), no child and no standard chosen. False when the classes,
    // children or standards could not be read (message shown).
    bool prepareAdd() override;
    // The same, with a child chosen (its class, number and name) and its fee standard picked.
    bool prepareFor(const QString& className, const QString& number, const QString& name,
                    const QString& standard);

    // The booking the boxes describe (the chosen child's class).
    Booking values() const;
    // The receipt of what the boxes show, as they show it.
    Receipt receipt() const;
    // The class of the chosen child: empty until a child is chosen and after each booking.
    const QString& chosenClass() const { return chosenGroup(); }

    void ComboBox1Change();
    // "…" beside the standards: the register shown (standardsWanted()), then the list read again.
    void SpeedButton1Click();
    void BitBtn1Click();
    void BitBtn2Click();

    DateEdit* DateEdit1;
    QComboBox* ComboBox1;
    QToolButton* SpeedButton1;
    // CurrencyEdit1 … CurrencyEdit10 the items, CurrencyEdit11 the refund, CurrencyEdit12 the total.
    AmountBoxes* amounts;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

signals:
    // "收费标准设置": the fee standards register is wanted (shown modally by whoever listens).
    void standardsWanted();
};
