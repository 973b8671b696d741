#pragma once

#include "ui/ListWindow.h"

class QComboBox;
class QLineEdit;
class TyetjsForm;

// The examinations "幼儿体检登记": looked up by period, class and name; entered, deleted, printed and
// exported here.
class TyetjjlForm : public ListWindow {
    Q_OBJECT
public:
    TyetjjlForm(AppContext& ctx, TyetjsForm& entry, QWidget* parent = nullptr);

    // The opener: every class in the pick list, the name box empty, the examinations of the
    // current month up to today.
    bool prepare();

    void SpeedButton1Click() { addRecord(); }
    void SpeedButton2Click() { deleteCurrent(); }
    void SpeedButton4Click();
    void SpeedButton5Click() { exportRows(QStringLiteral("幼儿体检登记")); }
    void BitBtn1Click() { query(); }

    QComboBox* ComboBox1;
    QLineEdit* Edit1;
};
