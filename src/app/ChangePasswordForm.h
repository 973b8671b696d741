#pragma once

#include "ui/AppContext.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// The signed-in operator changes his or her own password.
class TchangemmForm : public QDialog {
    Q_OBJECT
public:
    explicit TchangemmForm(AppContext& ctx, QWidget* parent = nullptr);

    // Before every showing: both boxes empty. The password changed is always that of the
    // operator signed in (the session's).
    void prepare();

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    // The new password again ("确认新密码：").
    QLineEdit* Edit3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void BitBtn1Click();
    void BitBtn2Click() { reject(); }

private:
    AppContext& ctx_;
};
