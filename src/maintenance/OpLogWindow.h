#pragma once

#include "data/OpLog.h"
#include "ui/ListWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;

// "操作日志": who did what to the records and the money, and when, read only. At the top it says
// whether the log's chain is whole ("日志校验：完整", or in red "日志校验：第 n 条记录不符" / "…缺失",
// n the row's 序号); the rows of a period, narrowed by operator, function and a text the content
// contains; printed and exported. Nothing is added, changed or deleted here.
class TczrzForm : public ListWindow {
    Q_OBJECT
public:
    explicit TczrzForm(AppContext& ctx, QWidget* parent = nullptr);

    // The opener: the chain checked, the pick lists read, the rows of the current month up to
    // today. False when the log cannot be read (told).
    bool prepare();

    void SpeedButton4Click();
    void BitBtn1Click() { query(); }

    const oplog::Verdict& verdict() const { return verdict_; }

    QLabel* Label1;       // the chain's verdict
    QComboBox* ComboBox1; // 操作人员
    QComboBox* ComboBox2; // 功能
    QLineEdit* Edit1;     // 包含

protected:
    // The period is read from the log (its time is a text, so the rows are asked for by it); the
    // other choices narrow the rows read.
    void query() override;
    void modifyCurrent() override {}

private:
    bool load(const QDate& from, const QDate& to, const Filter& narrowing);
    Filter narrowing();
    oplog::Verdict verdict_;
};
