#pragma once

#include "maintenance/Compaction.h"
#include "ui/AppContext.h"

#include <QDialog>
#include <functional>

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

    // Called at each step of the compaction (tests end the process there).
    std::function<void(compaction::Step)> onStep;

private:
    AppContext& ctx_;
    TysgcForm& progress_;
};
