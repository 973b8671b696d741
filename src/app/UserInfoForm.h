#pragma once

#include "ui/AppContext.h"

#include <QDialog>

class QLabel;
class QLineEdit;

// The kindergarten's own information (the one row of [用户信息]); closing the window saves it.
class TuserinfoForm : public QDialog {
    Q_OBJECT
public:
    TuserinfoForm(AppContext& ctx, QWidget* parent = nullptr);

    // Fills the boxes from the database before every showing; false when it cannot be read.
    bool prepare();
    const QString& KindergartenName() const { return ctx_.session.kindergartenName(); }

    QLabel* Label6;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;

    void FormCreate();
    // Saves the boxes; false (message shown) when the statement was refused.
    bool FormClose();

protected:
    void done(int r) override;

private:
    AppContext& ctx_;
    bool refused_ = false;
};
