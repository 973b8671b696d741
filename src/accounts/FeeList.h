#pragma once

#include "ui/ListWindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TyesfsForm;
class ThsftfForm;
class TqfmdForm;

// The fee and refund bookings of a period ("幼儿收退费"), narrowed to a class and a child's name:
// new fees through the fee desk, delete, a receipt printed again, the summary, export.
class TyesfForm : public ListWindow {
    Q_OBJECT
public:
    TyesfForm(AppContext& ctx, TyesfsForm& entry, QWidget* parent = nullptr);

    // The opener: the current month up to today (only its bookings are read), every class, no
    // name; the class list read again. False when the bookings could not be read.
    bool prepare();

    void SpeedButton1Click() { addRecord(); }
    // "删除": the booking deleted after the question, its receipt number kept as a void.
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click() { exportRows(QStringLiteral("幼儿收退费")); }
    // "伙食费退费": the month before today's, for the class chosen in the bar (else the first).
    void SpeedButton7Click();
    void setRefundWindow(ThsftfForm* w) { refund_ = w; }
    // "欠费名单": who has paid nothing this month.
    void SpeedButton8Click();
    void setUnpaidWindow(TqfmdForm* w) { unpaid_ = w; }
    void BitBtn1Click() { query(); }

    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;

private:
    ThsftfForm* refund_ = nullptr;
    TqfmdForm* unpaid_ = nullptr;
};
