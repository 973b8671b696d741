#pragma once

#include "ui/AppContext.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class TmainForm;

// The kindergarten's own information (the one row of [用户信息]); closing the window saves it.
class TuserinfoForm : public QDialog {
    Q_OBJECT
public:
    TuserinfoForm(AppContext& ctx, TmainForm* mainForm, QWidget* parent = nullptr);

    // Fills the boxes from the database before every showing; false when it cannot be read.
    bool prepare();
    const QString& KindergartenName() const { return ctx_.kindergartenName; }

    QLabel* Label6;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;

    void FormCreate();
    void FormClose();

protected:
    void done(int r) override;

private:
    AppContext& ctx_;
    TmainForm* main_;
};
