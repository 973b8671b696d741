#pragma once

#include "registers/Standards.h"
#include "ui/RecordEditor.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// One class of the class register: name, head teacher, a short description.
class TbjszForm : public RecordEditor<SchoolClass> {
    Q_OBJECT
public:
    explicit TbjszForm(AppContext& ctx, QWidget* parent = nullptr);

    SchoolClass values() const override;
    void fill(const SchoolClass& r) override;

    void BitBtn1Click();

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
