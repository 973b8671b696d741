#pragma once

#include "ui/EntryWindow.h"

class Dataset;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// One class of the class register: name, head teacher, a short description.
class TbjszForm : public EntryWindow {
    Q_OBJECT
public:
    explicit TbjszForm(AppContext& ctx, QWidget* parent = nullptr);

    // For "增加": empty fields, the save inserts.
    void prepareAdd();
    // For "修改": the fields of the row under the list's cursor; the save updates that row.
    void prepareEdit(const Dataset& row);

    void BitBtn1Click();

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
