#pragma once

#include "accounts/Commissions.h"
#include "ui/RecordEditor.h"

class CurrencyEdit;
class DateEdit;
class ListGrid;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

// The commission payment "支付佣金": the introducer, beside it the children that introducer
// brought, the amount paid and a remark. Closes after each save.
class TzfyjsForm : public RecordEditor<Commission> {
    Q_OBJECT
public:
    explicit TzfyjsForm(AppContext& ctx, QWidget* parent = nullptr);

    // "增加": no introducer, no children shown, amount 0, remark "支付佣金", today. "修改": the
    // list's current payment with its introducer's children.
    bool prepareAdd() override;
    bool prepareEdit(const Dataset& row) override;

    Commission values() const override;
    void fill(const Commission& c) override;

    void ComboBox1Change();
    void BitBtn1Click();

    DateEdit* DateEdit1;
    QComboBox* ComboBox1;
    CurrencyEdit* CurrencyEdit1;
    QPlainTextEdit* Memo1;
    ListGrid* DBGrid1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    Commission blank() const override;
    void done(int r) override;

private:
    void showChildren(const QVariant& introducer);
};
