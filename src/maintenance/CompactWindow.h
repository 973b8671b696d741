#pragma once

#include "maintenance/Compaction.h"
#include "ui/AppContext.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// Compaction of the data file, started by its one button.
class TsjysForm : public QDialog {
    Q_OBJECT
public:
    explicit TsjysForm(AppContext& ctx, QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;

    void BitBtn1Click();

signals:
    // Each step of the compaction, as it is reached (tests end the process there).
    void stepped(compaction::Step step);

private:
    AppContext& ctx_;
};
