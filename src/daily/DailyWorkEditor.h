#pragma once

#include "daily/DailyWork.h"
#include "ui/RecordEditor.h"

class DateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The task editor "日常工作安排": adds a task or changes one; closes after the save.
class TrcgzsForm : public RecordEditor<DailyWork> {
    Q_OBJECT
public:
    explicit TrcgzsForm(AppContext& ctx, QWidget* parent = nullptr);

    // "增加": every box empty, dated today; "修改": the list's current row.
    bool prepareAdd() override;

    DailyWork values() const override;
    void fill(const DailyWork& r) override;

    void BitBtn1Click();

    DateEdit* DateEdit1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
