#pragma once

#include "ui/ListWindow.h"

class TjgzlForm;

// The staff register: every staff member, added, changed, deleted, printed and exported here.
class TjgdazlForm : public ListWindow {
    Q_OBJECT
public:
    TjgdazlForm(AppContext& ctx, TjgzlForm& editor, QWidget* parent = nullptr);

    // The opener of "教工档案资料": ADODS_jsda open, columns set up.
    bool prepare();

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();

protected:
    void modifyCurrent() override { SpeedButton2Click(); }

private:
    TjgzlForm& editor_;
};
