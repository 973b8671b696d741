#pragma once

#include "ui/EntryWindow.h"

class Dataset;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// One introducer: the person who brought children and earns a commission for them.
class TjsrszForm : public EntryWindow {
    Q_OBJECT
public:
    explicit TjsrszForm(AppContext& ctx, QWidget* parent = nullptr);

    // For "增加": every field empty, no sex selected; the save inserts.
    void prepareAdd();
    // For "修改": the row under the list's cursor; the save updates it.
    void prepareEdit(const Dataset& row);

    void BitBtn1Click();

    QLineEdit* Edit1;
    QComboBox* ComboBox1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
