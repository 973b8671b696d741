#pragma once

#include "accounts/MealRefund.h"
#include "ui/EntryWindow.h"

class MealRefundModel;
class MonthEdit;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

// "伙食费退费": the meal fee of a month refunded for the days each child of a class was away. The
// list is checked and unticked where needed, then "退费" books the refunds into the fee records.
class ThsftfForm : public EntryWindow {
    Q_OBJECT
public:
    explicit ThsftfForm(AppContext& ctx, QWidget* parent = nullptr);

    // The opener: the class list read again with className chosen (else the first class), the
    // month of month, the list worked out. False when the register could not be read.
    bool prepare(const QString& className, const QDate& month);

    MealRefundModel* model() const { return model_; }

    void BitBtn1Click(); // 查询
    void BitBtn2Click(); // 退费

    QComboBox* ComboBox1;
    MonthEdit* MonthEdit1;
    QTableView* DBGrid1;
    QLabel* Label1; // school days
    QLabel* Label2; // what the ticked lines come to
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

private:
    bool read();
    void showSum();
    MealRefundModel* model_;
    QString className_;
    QDate month_;
};
