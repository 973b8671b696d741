#pragma once

#include "registers/Standards.h"
#include "ui/EntryWindow.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// One class of the class register: name, head teacher, a short description.
class TbjszForm : public EntryWindow {
    Q_OBJECT
public:
    explicit TbjszForm(AppContext& ctx, QWidget* parent = nullptr);

    bool prepareAdd() override;
    bool prepareEdit(const Dataset& row) override;
    SchoolClass values() const;
    void fill(const SchoolClass& r);

    void BitBtn1Click();

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
