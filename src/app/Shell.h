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

// Every window of the run, each made once and wired to the windows it opens: the sign-in first,
// then the main window, then the rest.
class Shell {
public:
    // inputMethods: what the input-method chooser offers.
    explicit Shell(AppContext& ctx, const QStringList& inputMethods = {});
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // A module behind the permission gate; its window joins the run's windows.
    void addModule(const QString& functionName, std::function<bool()> prepare, QDialog* window);
    // Any other window of the run (an entry window a list opens, a report window).
    void addWindow(QWidget* window);
    QList<QWidget*> windows() const;

    // Gives the text fields where Chinese is typed the preferred input method of the settings file.
    void applyInputMethodSetting();

    AppContext& ctx;
    std::unique_ptr<TLoginForm> login;
    std::unique_ptr<TmainForm> main;
    TuserinfoForm* userinfo;
    TreloginForm* relogin;
    TchangemmForm* changemm;
    TBackSelectForm* backSelect;
    TsrfForm* srf;
    TbqxxForm* copyright;
    TxtjsForm* introduction;

private:
    QList<QPointer<QWidget>> windows_;
};
