#pragma once

#include "ui/ListWindow.h"

class QLineEdit;
class TzfyjsForm;

// The commissions "介绍人支付佣金" of a period, optionally of the introducers whose name contains a
// text; added, changed, deleted, printed and exported here.
class TzfyjjlForm : public ListWindow {
    Q_OBJECT
public:
    TzfyjjlForm(AppContext& ctx, TzfyjsForm& entry, QWidget* parent = nullptr);

    // The opener: the current month up to today, no name.
    bool prepare() { return openMonth(); }

    void SpeedButton4Click();

    QLineEdit* Edit1;
};
