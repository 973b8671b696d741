#pragma once

#include "accounts/Journal.h"
#include "ui/ListWindow.h"

#include <optional>

class DateEdit;
class FilterBar;
class QLabel;
class QPushButton;

// The income/expense journal ("收支日记帐"): every movement of money of a period, rebuilt from the
// five books by "查询", printed with the period's net total and exported. It opens empty.
class TszrjzForm : public ListWindow {
    Q_OBJECT
public:
    explicit TszrjzForm(AppContext& ctx, QWidget* parent = nullptr);

    // The opener: the journal emptied, ADODS_szrjz open on it, both date boxes today.
    bool prepare();

    // "查询": the journal rebuilt for the period of the date boxes, all or nothing, and its cash
    // position shown under the grid.
    void BitBtn1Click();
    // "打印": the journal as it stands, under the period the boxes show.
    void SpeedButton1Click();
    void SpeedButton2Click() { exportRows(QStringLiteral("收支日记帐")); }
    void SpeedButton3Click() { reject(); }

    DateEdit* DateEdit1;
    DateEdit* DateEdit2;
    QPushButton* BitBtn1;
    // 期初余额, 本期收入, 本期支出, 期末余额 of the journal shown; empty before the first "查询".
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    const std::optional<journal::Position>& position() const { return position_; }

private:
    void showPosition();
    FilterBar* bar_;
    std::optional<journal::Position> position_;
};
