#pragma once

#include "ui/ListWindow.h"

class QLineEdit;
class TjggzsForm;

// The salary payments "支付教工工资" of a period, optionally of the staff whose name contains a text;
// paid, deleted, printed and exported here.
class TjggzjlForm : public ListWindow {
    Q_OBJECT
public:
    TjggzjlForm(AppContext& ctx, TjggzsForm& entry, QWidget* parent = nullptr);

    // The opener: the current month up to today, no name.
    bool prepare() { return openMonth(); }

    void SpeedButton1Click() { addRecord(); }
    void SpeedButton3Click() { deleteCurrent(); }
    void SpeedButton4Click();
    void SpeedButton5Click() { exportRows(QStringLiteral("教工工资")); }

    QLineEdit* Edit1;
};
