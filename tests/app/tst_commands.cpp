#include "RunProgram.h"
#include "TestMain.h"

#include "core/PasswordHash.h"
#include "core/Settings.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString built(const QString& name) {
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

QString storedPassword(const QString& dataFile, const QString& name) {
    Database db;
    db.setFile(dataFile);
    db.setKey(Settings::defaultDatabasePassword());
    db.open();
    return db.select("select [操作密码] from [操作人员] where [操作人员]=:n", {{"n", name}})
        .rows.value(0)
        .value(0)
        .toString();
}

// A command on a terminal of its own, as an operator types at it.
class Terminal {
public:
    Terminal(const QString& program, const QStringList& args) {
        QList<QByteArray> native{QFile::encodeName(program)};
        for (const QString& a : args)
            native << a.toUtf8();
        std::vector<char*> argv;
        for (QByteArray& a : native)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~Terminal() {
        if (master_ >= 0) ::close(master_);
        if (pid_ > 0 && !waited_) ::waitpid(pid_, nullptr, 0);
    }
    bool started() const { return pid_ > 0; }
    // Reads what the command shows until text appears (true), or it ends, or it has shown nothing
    // through a hundred polls.
    bool waitFor(const QString& text) {
        int quiet = 0;
        while (!QString::fromUtf8(shown_).contains(text)) {
            pollfd p{master_, POLLIN, 0};
            const int ready = ::poll(&p, 1, 200);
            if (ready < 0 || (ready == 0 && ++quiet > 100)) return false;
            if (!(p.revents & (POLLIN | POLLHUP))) continue;
            char buf[512];
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) return QString::fromUtf8(shown_).contains(text);
            shown_.append(buf, n);
        }
        return true;
    }
    void type(const QByteArray& keys) {
        QCOMPARE(::write(master_, keys.constData(), keys.size()), keys.size());
    }
    // Everything shown until the end; the exit status.
    int finish() {
        waitFor(QStringLiteral("\x01never"));
        int status = 0;
        ::waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    QString shown() const { return QString::fromUtf8(shown_); }

private:
    int master_ = -1;
    pid_t pid_ = -1;
    bool waited_ = false;
    QByteArray shown_;
};

} // namespace

// The installation's commands as they are run from a terminal: their usage, their refusals, and
// the reset of a forgotten password.
class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    // "--help" prints the usage and touches nothing; an unknown option is refused with status 2
    // before anything is made; the program answers "--help" without a screen.
    void helpAndUnknownOptions() {
        QTemporaryDir dir;
        const QString app = dir.path() + "/app";
        Run r = run(built("tazuvell-newdb"), {"--help", "--appdir", app});
        QCOMPARE(r.rc, 0);
        QVERIFY(r.out.contains("--reset-password 操作人员"));
        r = run(built("tazuvell-newdb"), {"--hlep", "--appdir", app});
        QCOMPARE(r.rc, 2);
        QVERIFY2(r.err.contains("未知的选项：--hlep"), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(app));

        QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
        bare.remove("DISPLAY");
        bare.remove("WAYLAND_DISPLAY");
        bare.remove("QT_QPA_PLATFORM");
        r = run(built("tazuvell"), {"--help"}, {}, bare);
        QCOMPARE(r.rc, 0);
        QVERIFY(r.out.startsWith("用法：tazuvell [--appdir 文件夹]"));
        r = run(built("tazuvell"), {"--version"}, {}, bare);
        QCOMPARE(r.rc, 0);
        QVERIFY(r.out.startsWith("tazuvell 0."));
        r = run(built("tazuvell"), {"--appdir", app, "--style", "fusion"}, {}, bare);
        QCOMPARE(r.rc, 2);
        QVERIFY(r.err.contains("未知的选项：--style"));

        // The launcher, by both its names, on a user with no folder yet.
        QProcessEnvironment user = bare;
        user.insert("HOME", dir.path() + "/home");
        user.remove("XDG_DATA_HOME");
        QVERIFY(QDir().mkpath(dir.path() + "/home"));
        QVERIFY(QFile::link(built("tazuvell-launch"), dir.path() + "/tazuvell-newdb"));
        r = run(built("tazuvell-launch"), {"--bogus"}, {}, user);
        QCOMPARE(r.rc, 2);
        r = run(dir.path() + "/tazuvell-newdb", {"--help"}, {}, user);
        QCOMPARE(r.rc, 0);
        QVERIFY(r.out.contains("~/.local/share/tazuvell"));
        QVERIFY(r.out.contains("--change-key"));
        r = run(dir.path() + "/tazuvell-newdb", {"--reset-password"}, {}, user);
        QCOMPARE(r.rc, 2);
        QVERIFY(!QFileInfo::exists(dir.path() + "/home/.local"));
    }

    // Typed at a terminal, the new password is not shown; the operator signs in with it.
    void resetPasswordAtATerminal() {
        QTemporaryDir dir;
        const QString data = dir.path() + "/data/tazuve.ktd";
        schema::createNewDatabase(data, Settings::defaultDatabasePassword());
        Terminal t(built("tazuvell-newdb"), {"--appdir", dir.path(), "--reset-password", "超级用户"});
        QVERIFY(t.started());
        QVERIFY2(t.waitFor("“超级用户”的新密码："), qPrintable(t.shown()));
        t.type("secret-4711\n");
        QVERIFY2(t.waitFor("确认新密码："), qPrintable(t.shown()));
        t.type("secret-4711\n");
        QCOMPARE(t.finish(), 0);
        QVERIFY2(t.shown().contains("操作人员“超级用户”的密码已更改，权限不变。"), qPrintable(t.shown()));
        QVERIFY2(!t.shown().contains("secret"), qPrintable(t.shown()));
        QVERIFY(password::verify("secret-4711", storedPassword(data, "超级用户")));
        QVERIFY(!password::verify("7305", storedPassword(data, "超级用户")));
    }

    // Two different entries, an operator who does not exist, or no input at all change nothing.
    void resetPasswordRefusals() {
        QTemporaryDir dir;
        const QString data = dir.path() + "/data/tazuve.ktd";
        schema::createNewDatabase(data, Settings::defaultDatabasePassword());
        const QString before = storedPassword(data, "超级用户");
        const QStringList args{"--appdir", dir.path(), "--reset-password", "超级用户"};
        Run r = run(built("tazuvell-newdb"), args, "one\ntwo\n");
        QCOMPARE(r.rc, 1);
        QVERIFY2(r.err.contains("两次输入的新密码不一致！"), qPrintable(r.err));
        r = run(built("tazuvell-newdb"), args, "");
        QCOMPARE(r.rc, 1);
        QVERIFY(r.err.contains("没有读到新密码"));
        r = run(built("tazuvell-newdb"), {"--appdir", dir.path(), "--reset-password", "王老师"}, "x\nx\n");
        QCOMPARE(r.rc, 1);
        QVERIFY(r.err.contains("没有名为“王老师”的操作人员"));
        QVERIFY2(!r.err.contains("新密码："), qPrintable(r.err));
        QCOMPARE(storedPassword(data, "超级用户"), before);
        // A pipe is read as well, for scripts.
        r = run(built("tazuvell-newdb"), args, "piped-1\npiped-1\n");
        QCOMPARE(r.rc, 0);
        QVERIFY(password::verify("piped-1", storedPassword(data, "超级用户")));
    }

    // On a server there is no file key to change: refused before anything is asked.
    void noKeyChangeOnAServer() {
        QTemporaryDir dir;
        QFile ini(dir.path() + "/tazuvell.INI");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[tazuvell]\nServer=host=/nowhere dbname=kg\n");
        ini.close();
        const Run r = run(built("tazuvell-newdb"), {"--appdir", dir.path(), "--change-key"}, "k1\nk1\n");
        QCOMPARE(r.rc, 1);
        QVERIFY2(r.err.contains("数据库服务器"), qPrintable(r.err));
        QVERIFY(!r.out.contains("密码："));
    }
};

TAZUVE_TEST(CommandsTest)
#include "tst_commands.moc"
