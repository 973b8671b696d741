#pragma once

#include "ui/AppContext.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QDialog;
class QWidget;
class TLoginForm;
class TmainForm;
class TuserinfoForm;
class TreloginForm;
class TchangemmForm;
class TBackSelectForm;
class TsrfForm;
class TbqxxForm;
class TxtjsForm;

// Every window of the run, each made once and wired to the windows it opens. The sign-in window
// comes first and alone, so that it shows without waiting for the rest; the main window and the
// windows it opens itself (the desk) follow at the sign-in, module windows at their first opening.
class Shell {
public:
    // inputMethods: what the input-method chooser offers, asked when the chooser is made.
    explicit Shell(AppContext& ctx, std::function<QStringList()> inputMethods = {});
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Makes the desk on first call (the sign-in calls it); then runs deskMade.
    TmainForm& desk();
    // Run once the desk is made: the start-up installs the modules here.
    std::function<void()> deskMade;

    // A module behind the permission gate (makes the desk); its window joins the run's windows.
    void addModule(const QString& functionName, std::function<bool()> prepare, QDialog* window);
    // The same with a window made at the first opening.
    void addModule(const QString& functionName, std::function<bool()> prepare,
                   std::function<QDialog*()> window);
    // Any other window of the run (an entry window a list opens, a report window). Once the
    // input-method setting has been applied, a window that joins later gets it too.
    void addWindow(QWidget* window);
    QList<QWidget*> windows() const;

    // Back to the sign-in window, the message first: the desk hidden, nobody signed in, the
    // operators read again (what the database now holds).
    void signInAgain(const QString& why);

    // Gives the text fields where Chinese is typed the preferred input method of the settings file.
    void applyInputMethodSetting();

    AppContext& ctx;
    std::unique_ptr<TLoginForm> login;
    // The desk: null until desk() made it.
    std::unique_ptr<TmainForm> main;
    TuserinfoForm* userinfo = nullptr;
    TreloginForm* relogin = nullptr;
    TchangemmForm* changemm = nullptr;
    TBackSelectForm* backSelect = nullptr;
    TsrfForm* srf = nullptr;
    TbqxxForm* copyright = nullptr;
    TxtjsForm* introduction = nullptr;

private:
    std::function<QStringList()> inputMethods_;
    QList<QPointer<QWidget>> windows_;
    bool inputMethodApplied_ = false;
};
