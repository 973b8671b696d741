#pragma once

#include "ui/EntryWindow.h"

class QLineEdit;
class QPushButton;

// A new operator: name and password twice; created with every right withdrawn.
class TgzrysingleForm : public EntryWindow {
    Q_OBJECT
public:
    explicit TgzrysingleForm(AppContext& ctx, QWidget* parent = nullptr);

    // Before every showing ("增加"): the three boxes empty, the focus in the name.
    bool prepareAdd() override;

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void BitBtn1Click();
    void BitBtn2Click() { reject(); }
};
