#pragma once

#include "printing/Report.h"
#include "ui/ListWindow.h"

#include <functional>

class MonthEdit;
class QComboBox;
class QLabel;
class QPushButton;

// A child of the unpaid list, as the fee desk is opened for it.
struct UnpaidChild {
    QString className, number, name, standard;
};

// "欠费名单": the children with a fee standard who have paid nothing in a month (no booking with a
// positive total dated in it), of every class or of one, with what their standard comes to; the
// count and the sum under the grid; printed and exported. A double click opens the fee desk for
// the child.
class TqfmdForm : public ListWindow {
    Q_OBJECT
public:
    explicit TqfmdForm(AppContext& ctx, QWidget* parent = nullptr);

    // The opener: this month, every class (the class list read again), the list read.
    bool prepare();

    // What a double click does: the fee desk for the child, then the list read again.
    void setDeskOpener(std::function<void(const UnpaidChild&)> open) { openDesk_ = std::move(open); }

    void BitBtn1Click(); // 查询
    void SpeedButton4Click();
    // What 导出 names the file: the list's month.
    QString exportName() const;

    // "共 3 人，应收合计 3600.00 元"
    QString totals() const;
    // The list's report; the print time is set when it is printed.
    Report report() const;

    MonthEdit* MonthEdit1;
    QComboBox* ComboBox1;
    QPushButton* BitBtn1;
    QLabel* Label1;

protected:
    void modifyCurrent() override;

private:
    bool read();
    QDate month_;
    QString className_; // empty: every class
    std::function<void(const UnpaidChild&)> openDesk_;
};
