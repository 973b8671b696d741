#pragma once

#include "ui/ListWindow.h"

class QComboBox;
class TjddjsForm;

// The loan register "借贷登记": the movements of a period, optionally of one type; added, changed,
// deleted, printed and exported here.
class TjddjjlForm : public ListWindow {
    Q_OBJECT
public:
    TjddjjlForm(AppContext& ctx, TjddjsForm& entry, QWidget* parent = nullptr);

    // The opener: every type, the current month up to today.
    bool prepare() { return openMonth(); }

    void SpeedButton4Click();

    QComboBox* ComboBox1;
};
