#pragma once

#include "ui/AppContext.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// A new operator: name and password twice; created with every right withdrawn.
class TgzrysingleForm : public QDialog {
    Q_OBJECT
public:
    explicit TgzrysingleForm(AppContext& ctx, QWidget* parent = nullptr);

    // Before every showing ("增加"): the three boxes empty, the focus in the name.
    void prepare();

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void BitBtn1Click();
    void BitBtn2Click() { reject(); }

private:
    AppContext& ctx_;
};
