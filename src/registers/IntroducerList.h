#pragma once

#include "ui/ListWindow.h"

class TjsrszForm;

// The introducers: all of them, added, changed, deleted, printed and exported here.
class TjsrxxForm : public ListWindow {
    Q_OBJECT
public:
    TjsrxxForm(AppContext& ctx, TjsrszForm& editor, QWidget* parent = nullptr);

    // The opener (main window and child record editor alike): ADODS_jsr open.
    bool prepare() { return openList(); }

    void SpeedButton4Click();
};
