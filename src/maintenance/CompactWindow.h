#pragma once

#include "maintenance/Compaction.h"
#include "ui/AppContext.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TysgcForm;

// Compaction of the data file, started by its one button.
class TsjysForm : public QDialog {
    Q_OBJECT
public:
    TsjysForm(AppContext& ctx, TysgcForm& progress, QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;

    void BitBtn1Click();

signals:
    // Each step of the compaction, as it is reached (tests end the process there).
    void stepped(compaction::Step step);

private:
    AppContext& ctx_;
    TysgcForm& progress_;
};
