#pragma once

#include "ui/AppContext.h"

#include <QDialog>

class PasswordWait;
class SignInBoxes;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Another operator takes over the running program without restarting it.
class TreloginForm : public QDialog {
    Q_OBJECT
public:
    TreloginForm(AppContext& ctx, QWidget* parent = nullptr);

    // Before every showing: every operator in the list (first selected), password box empty.
    bool prepare();

    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    // The countdown of a wait after too many wrong passwords (empty otherwise).
    QLabel* Label3;
    PasswordWait* wait() const;

    void ComboBox1Click();
    void BitBtn1Click();
    void BitBtn2Click() { reject(); }

private:
    AppContext& ctx_;
    SignInBoxes* boxes_;
};
