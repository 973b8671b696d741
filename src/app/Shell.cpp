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

#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>

Shell::Shell(AppContext& context, std::function<QStringList()> inputMethods)
    : ctx(context), inputMethods_(std::move(inputMethods)) {
    windowrules::install();
    login = std::make_unique<TLoginForm>(ctx);
    // The desk is made at the first sign-in, and shown at every one.
    QObject::connect(login.get(), &TLoginForm::signedIn, login.get(), [this](const QString& picture) {
        TmainForm& m = desk();
        // A missing or unreadable picture leaves the built-in one, without a message.
        if (!picture.isEmpty() && QFileInfo(picture).isFile()) m.setBackgroundFile(picture);
        m.showMaximized();
    });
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
    QObject::connect(m, &TmainForm::ended, login.get(), &QWidget::close);

    using Gate = Dispatcher::Gate;
    Dispatcher& d = m->dispatcher();
    d.add(
        QStringLiteral("幼儿园设置"), Gate::Right, [this] { return userinfo->prepare(); },
        [this] { return userinfo; });
    d.add(
        QStringLiteral("更改密码"), Gate::None,
        [this] {
            changemm->prepare();
            return true;
        },
        [this] { return changemm; });
    d.add(QStringLiteral("背景图片"), Gate::None, {}, [this] { return backSelect; });
    d.add(
        QStringLiteral("重新登陆"), Gate::None, [this] { return relogin->prepare(); },
        [this] { return relogin; });
    d.add(QStringLiteral("设置输入法"), Gate::None, {}, [this] { return srf; });
    d.add(QStringLiteral("版权信息"), Gate::None, {}, [this] { return copyright; });
    d.add(QStringLiteral("系统介绍"), Gate::None, {}, [this] { return introduction; });

    for (QWidget* x : std::initializer_list<QWidget*>{m, userinfo, relogin, changemm, backSelect, srf,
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
    addWindow(window);
    QPointer<QDialog> w = window;
    desk().dispatcher().add(functionName, Dispatcher::Gate::Right, std::move(prepare),
                            [w] { return w.data(); });
}

void Shell::addModule(const QString& functionName, std::function<bool()> prepare,
                      std::function<QDialog*()> window) {
    desk().dispatcher().add(functionName, Dispatcher::Gate::Right, std::move(prepare),
                            [this, window = std::move(window)] {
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
