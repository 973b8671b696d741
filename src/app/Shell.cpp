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

Shell::Shell(AppContext& context, const QStringList& inputMethods) : ctx(context) {
    login = std::make_unique<TLoginForm>(ctx);
    main = std::make_unique<TmainForm>(ctx);
    TmainForm* m = main.get();
    userinfo = new TuserinfoForm(ctx, m);
    relogin = new TreloginForm(ctx, m);
    changemm = new TchangemmForm(ctx, m);
    backSelect = new TBackSelectForm(ctx, m, m);
    srf = new TsrfForm(ctx, inputMethods, m);
    copyright = new TbqxxForm(m);
    introduction = new TxtjsForm(m);

    login->setMainForm(m);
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

    for (QWidget* x : std::initializer_list<QWidget*>{login.get(), main.get(), relogin, changemm, backSelect,
                                                      srf, copyright, introduction})
        addWindow(x);
}

Shell::~Shell() {
    // The main window owns the other windows; the sign-in window goes last, as it came first.
    main.reset();
    login.reset();
}

void Shell::addModule(const QString& functionName, std::function<bool()> prepare, QDialog* window) {
    main->setModule(functionName, std::move(prepare), window);
    addWindow(window);
}

void Shell::addWindow(QWidget* window) {
    if (window && !windows_.contains(window)) windows_.append(window);
}

QList<QWidget*> Shell::windows() const {
    QList<QWidget*> out;
    for (const auto& w : windows_)
        if (w) out << w.data();
    return out;
}

void Shell::applyInputMethodSetting() {
    inputmethod::applyToWindows(windows(), ctx.settings.inputMethod());
}
