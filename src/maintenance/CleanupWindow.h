#pragma once

#include "ui/AppContext.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// Cleanup of the children, staff, introducers and every business record, started by its one
// button; when months are closed, only after a question that names them.
class TsjqlForm : public QDialog {
    Q_OBJECT
public:
    explicit TsjqlForm(AppContext& ctx, QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;

    void BitBtn1Click();

private:
    AppContext& ctx_;
};
