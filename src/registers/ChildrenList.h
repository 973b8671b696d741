#pragma once

#include "ui/ListWindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TyedasForm;
class TxsdacxForm;
class TplczForm;
class TyejbqkreportForm;

// The register's search: class (unless "所有班级"), name contains, month age equals.
// The values typed by the operator only ever become condition values. Empty when nothing applies.
Filter childrenSearch(const QString& className, const QString& name, const QString& monthAge);

// The children register "幼儿档案资料" over ADODS_xsda.
class TyedaForm : public ListWindow {
    Q_OBJECT
public:
    TyedaForm(AppContext& ctx, TyedasForm& editor, TxsdacxForm& query, TplczForm& batch,
              TyejbqkreportForm& report, QWidget* parent = nullptr);

    // The opener's preparation: dataset open without filter, column set-up, class list, empty search
    // boxes. False when the dataset could not be opened (the engine's error has been shown).
    bool prepare();
    // Key and photo path hidden, titles centred, the register's widths.
    void setUpColumns();

    void SpeedButton1Click(); // 增加
    void SpeedButton2Click(); // 修改
    void SpeedButton3Click(); // 删除
    void SpeedButton7Click(); // 详细查询
    void SpeedButton8Click(); // 批量处理
    void SpeedButton4Click(); // 打印
    void SpeedButton5Click(); // 导出
    void BitBtn1Click();      // 查询

    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* BitBtn1;

protected:
    void modifyCurrent() override { SpeedButton2Click(); }

private:
    TyedasForm& editor_;
    TxsdacxForm& query_;
    TplczForm& batch_;
    TyejbqkreportForm& report_;
};
