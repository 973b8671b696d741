#pragma once

#include "ui/ListWindow.h"

class MonthEdit;
class QComboBox;
class QLabel;

// The attendance month sheet "幼儿考勤月报表": a class's children down, the days of a month across
// with a mark per day, and each child's days present and away; printed and exported.
class TkqybForm : public ListWindow {
    Q_OBJECT
public:
    explicit TkqybForm(AppContext& ctx, QWidget* parent = nullptr);

    // The opener: the class list read again with className chosen, the month of day, the sheet
    // read. False when it could not be read.
    bool prepare(const QString& className, const QDate& day);

    void BitBtn1Click(); // 查询
    void SpeedButton4Click();
    // What 导出 names the file: the sheet's class and month.
    QString exportName() const;

    // The class, month and school days of the sheet shown.
    QString label() const;

    QComboBox* ComboBox1;
    MonthEdit* MonthEdit1;
    QLabel* Label1;

private:
    bool read();
    QString className_;
    QDate month_;
    int schoolDays_ = 0;
};
