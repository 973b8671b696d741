#pragma once

#include "daily/Attendance.h"
#include "ui/EntryWindow.h"

#include <functional>

class AttendanceModel;
class DateEdit;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TkqybForm;

// The morning window "幼儿考勤": a class's children on a day, each with a status, saved for the
// class and day at once. Keys in the grid: 1 出勤, 2 病假, 3 事假, 4 缺勤 (then the next child),
// Space the next status; a click on a status does the same; a double click on a remark opens it.
class TyekqForm : public EntryWindow {
    Q_OBJECT
public:
    TyekqForm(AppContext& ctx, TkqybForm& monthSheet, QWidget* parent = nullptr);

    // The opener: today, the class list read again (the class chosen before kept when it is still
    // there), the roster read. False when the register could not be read.
    bool prepare();

    // Whether the grid holds changes not saved yet.
    bool hasChanges() const { return changed_; }
    // The day's roster of the class as the grid holds it.
    AttendanceDay day() const;

    void BitBtn1Click(); // 保存
    void BitBtn2Click(); // 月报表
    void BitBtn3Click(); // 伙食费退费

    // What "伙食费退费" opens, for the class and the month before the day's: set by the start-up.
    std::function<void(const QString& className, const QDate& month)> openRefund;

    DateEdit* DateEdit1;
    QComboBox* ComboBox1;
    QTableView* DBGrid1;
    QLabel* Label1; // the counts
    QLabel* Label2; // saved or not
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;

    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Reads the roster of the class and day shown; false when the operator kept the changes.
    bool load();
    // With changes not saved: asks whether to drop them; true when there are none or they go.
    bool mayDropChanges();
    void showCounts();
    void chooseStatus(int row, const QString& status, bool next);

    TkqybForm& monthSheet_;
    AttendanceModel* model_;
    AttendanceDay loaded_;
    bool changed_ = false;
    bool loading_ = false;
};
