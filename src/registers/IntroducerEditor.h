#pragma once

#include "registers/Introducers.h"
#include "ui/EntryWindow.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The introducer editor "介绍人设置": adds an introducer or changes one.
class TjsrszForm : public EntryWindow {
    Q_OBJECT
public:
    explicit TjsrszForm(AppContext& ctx, QWidget* parent = nullptr);

    // "增加": every field empty, no sex selected; "修改": the list's current row.
    bool prepareAdd() override;
    bool prepareEdit(const Dataset& row) override;

    Introducer values() const;
    void fill(const Introducer& r);

    void BitBtn1Click();

    QLineEdit* Edit1;
    QComboBox* ComboBox1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
