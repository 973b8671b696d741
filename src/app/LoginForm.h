#pragma once

#include "ui/AppContext.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PasswordWait;
class TmainForm;

// The sign-in window. It lives for the whole run (hidden once signed in); its closing closes the
// connection and ends the program.
class TLoginForm : public QDialog {
    Q_OBJECT
public:
    explicit TLoginForm(AppContext& ctx, QWidget* parent = nullptr);

    // Gives the main window at the sign-in (made then, the first time).
    void setMainForm(std::function<TmainForm*()> mainForm) { main_ = std::move(mainForm); }
    // The splash stays up until this window shows, then goes.
    void setSplash(QWidget* splash);
    // The sign-in's last step: the reminders of the day, run over the main window.
    std::function<void()> runSignInReminders;
    // Asked once the password is right and before anything is written: false ends the program
    // (a message has said why).
    std::function<bool()> mayEnter;
    // Notes the operator must hear at sign-in (a failed automatic backup), before the reminders.
    std::function<void()> signInNotes;

    QLabel* Image1;
    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    // The countdown of a wait after too many wrong passwords (empty otherwise).
    QLabel* Label3;
    QLabel* Panel2;
    PasswordWait* wait() const { return wait_; }

    void FormCreate();
    void ComboBox1Click();
    void BitBtn1Click();
    void BitBtn2Click() { close(); }
    void FormClose();

    static QString hintLine();

signals:
    // The window has closed: the program ends.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    // Esc must end the program as the close box does, not merely hide the window.
    void reject() override { close(); }

private:
    // The operator chosen in the list; empty when the selection was cleared.
    QString chosen() const;
    void showWait();
    void signedIn(const QString& operatorName);
    void dismissSplash();
    AppContext& ctx_;
    std::function<TmainForm*()> main_;
    QPointer<QWidget> splash_;
    PasswordWait* wait_;
};
