#include "app/Startup.h"

#include "app/Artwork.h"
#include "app/InputMethod.h"
#include "app/LoginForm.h"
#include "app/MainForm.h"
#include "app/Modules.h"
#include "app/Shell.h"
#include "app/SplashForm.h"
#include "app/WindowLook.h"
#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "data/DMForm.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "ui/AppContext.h"
#include "ui/Icons.h"
#include "ui/Language.h"
#include "ui/ListGrid.h"
#include "ui/Messages.h"
#include "ui/ModalHost.h"
#include "ui/PreviewWindowHost.h"
#include "ui/ProgressWindow.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <chrono>
#include <functional>
#include <future>

namespace {

// Runs a step once, after the window's first paint.
class OnFirstPaint : public QObject {
public:
    OnFirstPaint(QWidget* window, std::function<void()> step) : window_(window), step_(std::move(step)) {
        window_->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == window_ && e->type() == QEvent::Paint && step_) {
            window_->removeEventFilter(this);
            QTimer::singleShot(0, this, [step = std::move(step_)] { step(); });
            step_ = nullptr;
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> step_;
};

} // namespace

int runProgram(QApplication& app) {
    BoxMessages messages;
    return runProgram(app, app.arguments(), messages);
}

int runProgram(QApplication& app, const QStringList& arguments, Messages& messages, Clock* givenClock) {
    const AppPaths paths = AppPaths::fromArguments(arguments);
    const Settings settings(paths.settingsFile());
    const Settings::Key key = settings.databaseKey();
    const DataSource source = datasource::fromSettings(paths, settings);
    DMForm dm;
    // Opening the file derives its key from the password, slowly on purpose: on a processor of its
    // own while the splash and the program's looks are made. Nothing else uses dm until it is open.
    std::future<void> opened = std::async(std::launch::async | std::launch::deferred, [&dm, &source, &key] {
        if (!key.problem.isEmpty()) throw DbError(key.problem);
        dm.openDatabase(source);
    });

    // The name the desktop shows for the program. Not the display name: Qt would append that to
    // every window title, and the system's titles stand exactly as they are.
    app.setApplicationName(QStringLiteral("Vetrio幼儿园管理系统"));
    // Ties the windows to the installed desktop entry (tazuvell.desktop) and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tazuvell"));
    QApplication::setWindowIcon(artwork::programIcon());
    icons::useTheme();
    // The program ends when the sign-in window closes, not when some window happens to be the last.
    app.setQuitOnLastWindowClosed(false);
    language::useChinese(app);

    // Goes away when the sign-in window shows; whatever is left of it goes at the end.
    QPointer<TsplashForm> splash = new TsplashForm;
    splash->showNow();
    // Still while the key is derived: the icon theme read, which the sign-in window's buttons (and
    // every window's after them) take their pictures from.
    QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
    // And the sign-in window's banner.
    artwork::banner(TLoginForm::kBannerSize);

    try {
        opened.get();
    } catch (const DbError& e) {
        delete splash.data();
        dm.closeDatabase();
        messages.error(QStringLiteral("提示信息"), e.message());
        return 1;
    }

    Clock systemClock;
    Clock& clock = givenClock ? *givenClock : systemClock;
    ModalHost modal;
    FileChooser files;
    WindowPreviewHost preview(messages, modal);
    AppContext ctx(dm, clock, messages, modal, files, preview, paths);
    WindowProgressHost progress;
    ctx.progressHost = &progress;
    preview.progress = &progress;

    int result = 0;
    {
        // Only the sign-in window now; the main window and the modules follow at the sign-in.
        Shell shell(ctx, [] { return inputmethod::installed(); });
        std::unique_ptr<InstalledModules> modules;
        shell.deskMade = [&] { modules = installModules(shell); };
        // A damaged file is refused before anyone works in it (or a backup copies the damage). The
        // check reads every page, so it runs beside the sign-in window on a connection of its own
        // and is waited for when the password is right. It starts once the window has been drawn,
        // so that the window does not wait for a processor.
        std::future<DamageCheck> check;
        bool checkStarted = false;
        auto startCheck = [&check, &checkStarted, source] {
            if (checkStarted) return;
            checkStarted = true;
            check = std::async(std::launch::async, [source] { return Database::checkForDamage(source); });
        };
        OnFirstPaint afterShown(shell.login.get(), [&startCheck, &dm] {
            startCheck();
            // While the operator types the password: what a list's first opening would otherwise
            // work out, the tables' titles laid out and the types of their columns read.
            ListGrid::measureTitles(schema::columnNames());
            // A table that cannot be read now is told when a list reads it.
            try {
                for (const QString& table : schema::tableNames())
                    dm.mainADOC.columnType(table, QString());
            } catch (const DbError&) {
            }
        });
        bool refused = false;
        bool checked = false;
        shell.login->mayEnter = [&] {
            while (!checked && !refused) {
                startCheck();
                // What is left of the check shows its progress once it lasts.
                ctx.progress().run({QStringLiteral("系统登录"), QStringLiteral("正在检查数据文件…"), false},
                                   [&check](Progress& p) {
                                       while (check.wait_for(std::chrono::milliseconds(20)) !=
                                              std::future_status::ready)
                                           p.cancelled();
                                       p.share(1, 1);
                                   });
                const DamageCheck found = check.get();
                if (found.sound()) {
                    checked = true;
                } else if (found.result == DamageCheck::Result::Busy) {
                    // Another program kept the check from reading: nothing is known against the
                    // file, so the operator may have it checked again.
                    checkStarted = false;
                    if (!messages.question(QStringLiteral("提示信息"),
                                           found.message +
                                               QStringLiteral("\n\n按“确定”再检查一次，按“取消”退出系统。")))
                        return false;
                } else {
                    refused = true;
                    messages.error(QStringLiteral("提示信息"), found.message);
                }
            }
            return !refused;
        };
        shell.login->setSplash(splash);
        shell.applyInputMethodSetting();
        QObject::connect(shell.login.get(), &TLoginForm::programEnded, &app, [] { QApplication::quit(); });

        look::centreOnScreen(shell.login.get());
        shell.login->show();
        shell.login->raise();
        shell.login->activateWindow();
        // The first operator is already chosen: the password is what comes next.
        shell.login->Edit1->setFocus();
        result = app.exec();
        if (refused) result = 1;
        dm.closeDatabase();
    }
    delete splash.data();
    return result;
}
