#pragma once

#include "daily/DailyWork.h"
#include "ui/EntryWindow.h"

class DateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The task editor "日常工作安排": adds a task or changes one; closes after the save.
class TrcgzsForm : public EntryWindow {
    Q_OBJECT
public:
    explicit TrcgzsForm(AppContext& ctx, QWidget* parent = nullptr);

    // "增加": every box empty, dated today; "修改": the list's current row.
    bool prepareAdd() override;
    bool prepareEdit(const Dataset& row) override;

    DailyWork values() const;
    void fill(const DailyWork& r);

    void BitBtn1Click();

    DateEdit* DateEdit1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
