#include "app/Shell.h"

#include "app/AboutForms.h"
#include "app/BackSelectForm.h"
#include "app/ChangePasswordForm.h"
#include "app/InputMethod.h"
#include "app/LoginForm.h"
#include "app/MainForm.h"
#include "app/ReloginForm.h"
#include "app/SrfForm.h"
#include "app/UserInfoForm.h"
#include "ui/WindowRules.h"

#include <QLineEdit>

Shell::Shell(AppContext& context, std::function<QStringList()> inputMethods)
    : ctx(context), inputMethods_(std::move(inputMethods)) {
    windowrules::install();
    login = std::make_unique<TLoginForm>(ctx);
    login->setMainForm([this] { return &desk(); });
    addWindow(login.get());
}

TmainForm& Shell::desk() {
    if (main) return *main;
    main = std::make_unique<TmainForm>(ctx);
    TmainForm* m = main.get();
    userinfo = new TuserinfoForm(ctx, m);
    relogin = new TreloginForm(ctx, m);
    changemm = new TchangemmForm(ctx, m);
    backSelect = new TBackSelectForm(ctx, m, m);
    srf = new TsrfForm(ctx, inputMethods_ ? inputMethods_() : QStringList(), m);
    copyright = new TbqxxForm(m);
    introduction = new TxtjsForm(m);

    ShellWindows w;
    w.login = login.get();
    w.userinfo = userinfo;
    w.relogin = relogin;
    w.changemm = changemm;
    w.backSelect = backSelect;
    w.srf = srf;
    w.copyright = copyright;
    w.introduction = introduction;
    main->setWindows(w);
    addModule(
        QStringLiteral("幼儿园设置"), [this] { return userinfo->prepare(); }, userinfo);

    for (QWidget* x : std::initializer_list<QWidget*>{main.get(), relogin, changemm, backSelect, srf,
                                                      copyright, introduction})
        addWindow(x);
    if (deskMade) deskMade();
    return *main;
}

Shell::~Shell() {
    // The main window owns the other windows; the sign-in window goes last, as it came first.
    main.reset();
    login.reset();
}

void Shell::addModule(const QString& functionName, std::function<bool()> prepare, QDialog* window) {
    desk().setModule(functionName, std::move(prepare), window);
    addWindow(window);
}

void Shell::addModule(const QString& functionName, std::function<bool()> prepare,
                      std::function<QDialog*()> window) {
    desk().setModule(functionName, std::move(prepare), [this, window = std::move(window)] {
        QDialog* w = window();
        addWindow(w);
        return w;
    });
}

void Shell::signInAgain(const QString& why) {
    ctx.messages.warning(QStringLiteral("提示信息"), why);
    ctx.session.setOperator(QString());
    if (main) main->hide();
    login->FormCreate();
    login->show();
    login->raise();
    login->activateWindow();
    login->Edit1->setFocus();
}

void Shell::addWindow(QWidget* window) {
    if (!window || windows_.contains(window)) return;
    windows_.append(window);
    if (inputMethodApplied_) inputmethod::applyToWindows({window}, ctx.settings.inputMethod());
}

QList<QWidget*> Shell::windows() const {
    QList<QWidget*> out;
    for (const auto& w : windows_)
        if (w) out << w.data();
    return out;
}

void Shell::applyInputMethodSetting() {
    inputMethodApplied_ = true;
    inputmethod::applyToWindows(windows(), ctx.settings.inputMethod());
}
