#pragma once

#include "ui/ListWindow.h"

class QLineEdit;
class TrcgzsForm;

// The daily work calendar "日常工作安排": the tasks of a period, looked up by subject; added,
// changed, deleted, printed and exported here.
class TrcgzForm : public ListWindow {
    Q_OBJECT
public:
    TrcgzForm(AppContext& ctx, TrcgzsForm& editor, QWidget* parent = nullptr);

    // The opener: the tasks from today to today + 30 days, the subject box empty.
    bool prepare();

    void SpeedButton4Click();
    void BitBtn1Click() { query(); }

    QLineEdit* Edit1;
};
