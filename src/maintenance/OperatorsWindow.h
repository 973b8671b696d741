#pragma once

#include "ui/AppContext.h"

#include <QDialog>

class QModelIndex;
class QPushButton;
class ListGrid;
class TgzrysingleForm;

// The operators (left) and the rights of the one shown (right): a right is granted or withdrawn
// by clicking its check box; the ticks are written when another operator is shown, before a new
// operator is made, and when the window closes.
class TczszForm : public QDialog {
    Q_OBJECT
public:
    TczszForm(AppContext& ctx, TgzrysingleForm& single, QWidget* parent = nullptr);

    // The opener: the operator list open; the rights of its first operator, if there is one.
    bool prepare();

    ListGrid* DBGrid1;
    ListGrid* DBGrid2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // row: the clicked row of the operator list.
    void DBGrid1CellClick(int row);
    void DBGrid2CellClick(const QModelIndex& cell);
    void BitBtn1Click();
    void BitBtn2Click();
    void FormClose();

protected:
    void done(int r) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Opens the rights list for the current operator of the list, columns set up.
    bool showRightsOfCurrent();
    bool writeTicks();

    AppContext& ctx_;
    TgzrysingleForm& single_;
    // While the window itself moves the operator list, the rights do not follow the cursor.
    bool moving_ = false;
};
