#pragma once

#include "ui/ListWindow.h"

class TjgzlForm;

// The staff register: every staff member, added, changed, deleted, printed and exported here.
class TjgdazlForm : public ListWindow {
    Q_OBJECT
public:
    TjgdazlForm(AppContext& ctx, TjgzlForm& editor, QWidget* parent = nullptr);

    // The opener of "教工档案资料": ADODS_jsda open.
    bool prepare() { return openList(); }

    void SpeedButton4Click();
};
