#pragma once

#include "accounts/OtherIncome.h"
#include "ui/RecordEditor.h"

class CurrencyEdit;
class DateEdit;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TszxmForm;

// A booking of other income or expense "其它收支登记": the item (its type follows it and is not
// typed), the amount, a remark. Closes after each save.
class TqtszsForm : public RecordEditor<OtherBooking> {
    Q_OBJECT
public:
    // items: the item settings window opened by "设置".
    TqtszsForm(AppContext& ctx, TszxmForm& items, QWidget* parent = nullptr);

    // "增加": no item, no type, amount 0, no remark, today. "修改": the list's current booking with
    // the type it was booked with.
    bool prepareAdd() override;
    bool prepareEdit(const Dataset& row) override;

    OtherBooking values() const override;
    void fill(const OtherBooking& b) override;

    void ComboBox1Change();
    void SpeedButton1Click();
    void BitBtn1Click();

    DateEdit* DateEdit1;
    QComboBox* ComboBox1;
    QToolButton* SpeedButton1;
    QLineEdit* Edit1;
    CurrencyEdit* CurrencyEdit1;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    OtherBooking blank() const override;

private:
    TszxmForm& items_;
};
