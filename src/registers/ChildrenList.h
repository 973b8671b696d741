#pragma once

#include "ui/ListWindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TyedasForm;
class TxsdacxForm;
class TplczForm;

// The children register "幼儿档案资料" over ADODS_xsda; its search: class (unless "所有班级"),
// name contains, month age equals.
class TyedaForm : public ListWindow {
    Q_OBJECT
public:
    TyedaForm(AppContext& ctx, TyedasForm& editor, TxsdacxForm& query, TplczForm& batch,
              QWidget* parent = nullptr);

    // The opener's preparation: dataset open without filter, class list, empty search boxes.
    // False when the dataset could not be opened (the engine's error has been shown).
    bool prepare();

    void SpeedButton1Click() { addRecord(); }
    void SpeedButton2Click() { changeRecord(); }
    void SpeedButton3Click() { deleteCurrent(); }
    void SpeedButton7Click(); // 详细查询
    void SpeedButton8Click(); // 批量处理
    void SpeedButton4Click(); // 打印
    void SpeedButton5Click() { exportRows(QStringLiteral("幼儿档案资料")); }
    void BitBtn1Click() { query(); }

    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* BitBtn1;

private:
    TxsdacxForm& query_;
    TplczForm& batch_;
};
