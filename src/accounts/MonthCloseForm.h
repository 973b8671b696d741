#pragma once

#include "ui/ListWindow.h"

class MonthEdit;
class QLabel;

// "月结": the months closed to bookings, the latest first. "月结" closes the month shown (the one
// after the last closed), "取消月结" opens the last closed month again, each after a question.
class TyjForm : public ListWindow {
    Q_OBJECT
public:
    explicit TyjForm(AppContext& ctx, QWidget* parent = nullptr);

    // The opener: the closes read, the month box on the next month to close.
    bool prepare();

    void SpeedButton1Click(); // 月结
    void SpeedButton2Click(); // 取消月结

    MonthEdit* MonthEdit1;
    QLabel* Label1; // how far the books are closed

private:
    bool read();
};
