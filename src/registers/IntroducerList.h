#pragma once

#include "ui/ListWindow.h"

class TjsrszForm;

// The introducers: all of them, added, changed, deleted, printed and exported here.
class TjsrxxForm : public ListWindow {
    Q_OBJECT
public:
    TjsrxxForm(AppContext& ctx, TjsrszForm& editor, QWidget* parent = nullptr);

    // The opener of the main window: ADODS_jsr open.
    bool prepare() { return openList(); }
    // From another window's setting button: the gate asked for "介绍人信息" as the main window
    // does, then the list shown modally.
    void ShowFromSetting();

    void SpeedButton4Click();
};
