#pragma once

#include "accounts/OtherIncome.h"
#include "ui/EntryWindow.h"

class ListGrid;
class QComboBox;
class QLineEdit;
class QPushButton;

// The items of other income and expense "收支项目设置": every item, added and deleted here. Esc
// asks to delete the selected item, as "删除" does; "退出" leaves.
class TszxmForm : public EntryWindow {
    Q_OBJECT
public:
    explicit TszxmForm(AppContext& ctx, QWidget* parent = nullptr);

    // Before each showing: no name, no type, every item read.
    bool prepareAdd() override;

    void BitBtn1Click();
    void BitBtn2Click();

    ListGrid* DBGrid1;
    QLineEdit* Edit1;
    QComboBox* ComboBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;
};
