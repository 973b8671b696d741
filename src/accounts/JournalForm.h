#pragma once

#include "ui/ListWindow.h"

class DateEdit;
class FilterBar;
class QPushButton;

// The income/expense journal ("收支日记帐"): every movement of money of a period, rebuilt from the
// five books by "查询", printed with the period's net total and exported. It opens empty.
class TszrjzForm : public ListWindow {
    Q_OBJECT
public:
    explicit TszrjzForm(AppContext& ctx, QWidget* parent = nullptr);

    // The opener: the journal emptied, ADODS_szrjz open on it, both date boxes today.
    bool prepare();

    // "查询": the journal rebuilt for the period of the date boxes, all or nothing.
    void BitBtn1Click();
    // "打印": the journal as it stands, under the period the boxes show.
    void SpeedButton1Click();
    void SpeedButton2Click() { exportRows(QStringLiteral("收支日记帐")); }
    void SpeedButton3Click() { reject(); }

    DateEdit* DateEdit1;
    DateEdit* DateEdit2;
    QPushButton* BitBtn1;

private:
    FilterBar* bar_;
};
