#pragma once

#include "registers/Introducers.h"
#include "ui/RecordEditor.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The introducer editor "介绍人设置": adds an introducer or changes one.
class TjsrszForm : public RecordEditor<Introducer> {
    Q_OBJECT
public:
    explicit TjsrszForm(AppContext& ctx, QWidget* parent = nullptr);

    Introducer values() const override;
    void fill(const Introducer& r) override;

    void BitBtn1Click();

    QLineEdit* Edit1;
    QComboBox* ComboBox1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
