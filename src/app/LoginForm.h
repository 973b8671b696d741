#pragma once

#include "ui/AppContext.h"

#include <QDialog>
#include <QPointer>
#include <QSize>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PasswordWait;
class SignInBoxes;

// The sign-in window. It lives for the whole run (hidden once signed in); its closing closes the
// connection and ends the program.
class TLoginForm : public QDialog {
    Q_OBJECT
public:
    explicit TLoginForm(AppContext& ctx, QWidget* parent = nullptr);

    // The band across the window's top.
    static constexpr QSize kBannerSize{420, 100};

    // The splash stays up until this window shows, then goes.
    void setSplash(QWidget* splash);
    // Asked once the password is right and before anything is written: false ends the program
    // (a message has said why). The start-up's check of the data file, not a window.
    std::function<bool()> mayEnter;

    QLabel* Image1;
    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    // The countdown of a wait after too many wrong passwords (empty otherwise).
    QLabel* Label3;
    QLabel* Panel2;
    PasswordWait* wait() const;

    void FormCreate();
    void ComboBox1Click();
    void BitBtn1Click();
    void BitBtn2Click() { close(); }
    void FormClose();

    static QString hintLine();

signals:
    // The window has closed: the program ends.
    void programEnded();
    // The password was right: the operator and the kindergarten's name are in the session; the
    // main window is to show (with the picture of [图片路径]).
    void signedIn(const QString& picture);
    // The sign-in's last step, after the month ages: what the operator must hear (a failed
    // automatic backup), then the reminders of the day over the main window.
    void signInCompleted();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Esc must end the program as the close box does, not merely hide the window.
    void reject() override { close(); }

private:
    void enter(const QString& operatorName);
    void dismissSplash();
    AppContext& ctx_;
    QPointer<QWidget> splash_;
    SignInBoxes* boxes_;
};
