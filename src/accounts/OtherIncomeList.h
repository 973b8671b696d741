#pragma once

#include "ui/ListWindow.h"

class QComboBox;
class TqtszsForm;

// Other income and expense "其它收支登记" of a period, optionally of one item; added, changed,
// deleted, printed and exported here.
class TqtszjlForm : public ListWindow {
    Q_OBJECT
public:
    TqtszjlForm(AppContext& ctx, TqtszsForm& entry, QWidget* parent = nullptr);

    // The opener: the item filter read again and on "所有项目", the current month up to today.
    bool prepare();

    void SpeedButton4Click();

    QComboBox* ComboBox1;
};
