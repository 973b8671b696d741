// Makes the data file of a new installation: tazuvell-newdb [--appdir DIR]
// Gives an installation's data file a key of its own: tazuvell-newdb --change-key [--appdir DIR]
// Sets a forgotten operator password: tazuvell-newdb --reset-password OPERATOR [--appdir DIR]
// Checks the operations log's chain: tazuvell-newdb --verify-log [--appdir DIR]
// (new keys and passwords are read from the standard input, twice, never from the command line).
// Puts the installation on a PostgreSQL server: tazuvell-newdb --server CONNINFO (sets up an empty
// database, or joins one that holds the tables), --copy-to-server CONNINFO (the data file copied
// there), --copy-from-server (the server's data copied into a new data file).
#include "core/AppPaths.h"
#include "core/CommandLine.h"
#include "core/Settings.h"
#include "data/Database.h"
#include "data/DatabaseCopy.h"
#include "data/DbError.h"
#include "data/KeyChange.h"
#include "data/OpLog.h"
#include "data/PasswordReset.h"
#include "data/Schema.h"
#include "data/Source.h"

#include <QCoreApplication>
#include <QDir>
#include <csignal>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

void say(FILE* to, const QString& text) {
    std::fprintf(to, "%s\n", text.toLocal8Bit().constData());
}

// The terminal as it was while the typing is hidden, so that an interrupt gives it back its echo.
termios shownTerminal{};
volatile std::sig_atomic_t hidden = 0;

extern "C" void restoreAndLeave(int sig) {
    if (hidden) ::tcsetattr(STDIN_FILENO, TCSANOW, &shownTerminal);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// One line of the standard input; the typing is not shown on a terminal. Nothing when the input
// ends first.
std::optional<QString> readSecret(const QString& prompt) {
    // The echo goes off before the prompt shows, so that nothing typed at the prompt is shown.
    if (::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &shownTerminal) == 0) {
        termios quiet = shownTerminal;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            std::signal(sig, restoreAndLeave);
        hidden = 1;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::fprintf(stderr, "%s", prompt.toLocal8Bit().constData());
    std::fflush(stderr);
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (hidden) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &shownTerminal);
        hidden = 0;
    }
    // The Enter typed is not shown either (nor is anything read from a pipe).
    std::fprintf(stderr, "\n");
    if (!read) return std::nullopt;
    return QString::fromLocal8Bit(line.c_str());
}

// The new secret typed twice; nothing (after saying why) when the input ends or the two differ.
std::optional<QString> readTwice(const QString& prompt, const QString& again, const QString& differ) {
    const std::optional<QString> first = readSecret(prompt);
    const std::optional<QString> second = first ? readSecret(again) : std::nullopt;
    if (!first || !second) {
        say(stderr, QStringLiteral("没有读到新密码，没有更改。"));
        return std::nullopt;
    }
    if (*first != *second) {
        say(stderr, differ);
        return std::nullopt;
    }
    return first;
}

int changeKey(const AppPaths& paths) {
    Settings settings(paths.settingsFile());
    // A server's data has no key of the program's; its passwords are the server's administrator's.
    if (datasource::fromSettings(paths, settings).onServer()) {
        say(stderr, QStringLiteral("这台电脑的数据在数据库服务器上（设置 Server=），没有数据文件的密码可改；"
                                   "服务器的密码请由服务器的管理员更改。"));
        return 1;
    }
    const std::optional<QString> key =
        readTwice(QStringLiteral("新的数据库密码："), QStringLiteral("再输入一次："),
                  QStringLiteral("两次输入的密码不同，密码没有更改。"));
    if (!key) return 1;
    const QString err = keychange::changeKey(paths.dataFile(), settings, *key);
    if (!err.isEmpty()) {
        say(stderr, err);
        return 1;
    }
    say(stdout, QStringLiteral("数据库密码已更改，并已写入设置文件：%1")
                    .arg(QDir::toNativeSeparators(paths.settingsFile())));
    return 0;
}

int resetPassword(const AppPaths& paths, const QString& name) {
    const Settings settings(paths.settingsFile());
    const Settings::Key key = settings.databaseKey();
    if (!key.problem.isEmpty()) {
        say(stderr, key.problem);
        return 1;
    }
    // Refused before any typing when there is no such operator.
    if (const QString err = passwordreset::checkOperator(paths.dataFile(), key.key, name); !err.isEmpty()) {
        say(stderr, err);
        return 1;
    }
    const std::optional<QString> password =
        readTwice(QStringLiteral("“%1”的新密码：").arg(name.trimmed()), QStringLiteral("确认新密码："),
                  QStringLiteral("两次输入的新密码不一致！密码没有更改。"));
    if (!password) return 1;
    if (const QString err = passwordreset::reset(paths.dataFile(), key.key, name, *password);
        !err.isEmpty()) {
        say(stderr, err);
        return 1;
    }
    say(stdout, QStringLiteral("操作人员“%1”的密码已更改，权限不变。").arg(name.trimmed()));
    return 0;
}

// Runs work on the server; when the server asks for a password that neither the connection
// string nor ~/.pgpass gives, asks for it once (not shown) and tries again.
bool withServer(DataSource& source, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const DbError& e) {
        if (e.code() != datasource::kNeedsPassword) {
            say(stderr, e.message());
            return false;
        }
    }
    const std::optional<QString> password = readSecret(QStringLiteral("数据库服务器的密码："));
    if (!password || password->isEmpty()) {
        say(stderr, QStringLiteral("没有读到密码，什么也没有做。"));
        return false;
    }
    source.serverPassword = *password;
    try {
        work();
        return true;
    } catch (const DbError& e) {
        say(stderr, e.message());
        return false;
    }
}

// This computer uses the server from now on: the connection string, and a password typed for it,
// go into the settings file (readable by its owner only).
bool useServer(const AppPaths& paths, const DataSource& source) {
    Settings settings(paths.settingsFile());
    QString err = settings.setValue(QStringLiteral("Server"), source.server.trimmed());
    if (err.isEmpty() && !source.serverPassword.isEmpty())
        err = settings.setValue(QStringLiteral("ServerPassword"), source.serverPassword);
    if (!err.isEmpty()) {
        say(stderr, QStringLiteral("无法写入设置文件 %1：%2")
                        .arg(QDir::toNativeSeparators(paths.settingsFile()), err));
        return false;
    }
    say(stdout,
        QStringLiteral("设置文件 %1 已写入 Server=%2%3；这台电脑上的程序从下次启动起使用数据库服务器。")
            .arg(QDir::toNativeSeparators(paths.settingsFile()), datasource::shownServer(source.server),
                 source.serverPassword.isEmpty() ? QString() : QStringLiteral("（和密码 ServerPassword）")));
    return true;
}

int setUpServer(const AppPaths& paths, const QString& conninfo) {
    DataSource source = datasource::fromSettings(paths, Settings(paths.settingsFile()));
    source.server = conninfo;
    bool joined = false;
    if (!withServer(source, [&] {
            if (Database::serverState(source, schema::tableNames()) == Database::ServerState::Ours) {
                joined = true;
                return;
            }
            schema::setUpServer(source);
        }))
        return 1;
    say(stdout,
        joined ? QStringLiteral(
                     "数据库服务器上已有本系统的数据库，这台电脑将和其它电脑共用它（里面的数据没有改动）。")
               : QStringLiteral(
                     "已在数据库服务器上建立本系统的数据库。第一个操作人员是“超级用户”，密码 7305。"));
    return useServer(paths, source) ? 0 : 1;
}

int copyToServer(const AppPaths& paths, const QString& conninfo) {
    const Settings settings(paths.settingsFile());
    const Settings::Key key = settings.databaseKey();
    if (!key.problem.isEmpty()) {
        say(stderr, key.problem);
        return 1;
    }
    const DataSource file = datasource::file(paths.dataFile(), key.key);
    DataSource server = datasource::fromSettings(paths, settings);
    server.server = conninfo;
    databasecopy::Report report;
    if (!withServer(server, [&] { report = databasecopy::toServer(file, server); })) return 1;
    say(stdout, QStringLiteral("数据文件 %1 已复制到数据库服务器（%2），两边的记录数和金额合计相同：")
                    .arg(QDir::toNativeSeparators(paths.dataFile()), datasource::shownServer(conninfo)));
    for (const QString& line : databasecopy::describe(report))
        say(stdout, QStringLiteral("  ") + line);
    say(stdout, QStringLiteral("原来的数据文件保留不动。"));
    return useServer(paths, server) ? 0 : 1;
}

int copyFromServer(const AppPaths& paths) {
    const Settings settings(paths.settingsFile());
    DataSource server = datasource::fromSettings(paths, settings);
    if (!server.onServer()) {
        say(stderr, QStringLiteral("设置文件 %1 中没有数据库服务器（Server=），没有什么可以复制。")
                        .arg(QDir::toNativeSeparators(paths.settingsFile())));
        return 1;
    }
    const Settings::Key key = settings.databaseKey();
    if (!key.problem.isEmpty()) {
        say(stderr, key.problem);
        return 1;
    }
    databasecopy::Report report;
    if (!withServer(server, [&] { report = databasecopy::toFile(server, paths.dataFile(), key.key); }))
        return 1;
    say(stdout,
        QStringLiteral("数据库服务器（%1）上的数据已复制到新的数据文件 %2，两边的记录数和金额合计相同：")
            .arg(datasource::shownServer(server.server), QDir::toNativeSeparators(paths.dataFile())));
    for (const QString& line : databasecopy::describe(report))
        say(stdout, QStringLiteral("  ") + line);
    say(stdout, QStringLiteral(
                    "这台电脑仍然使用数据库服务器；要改用这个数据文件，请删除设置文件中 Server= 这一行。"));
    return 0;
}

// Reads the log without writing anything: a check may run beside the program at work, on the
// data file or on the server the settings name.
int verifyLog(const AppPaths& paths) {
    const Settings settings(paths.settingsFile());
    DataSource source = datasource::fromSettings(paths, settings);
    if (!source.onServer()) {
        const Settings::Key key = settings.databaseKey();
        if (!key.problem.isEmpty()) {
            say(stderr, key.problem);
            return 1;
        }
        source.key = key.key;
    }
    oplog::Verdict v;
    if (!withServer(source, [&] {
            Database db;
            db.setSource(source);
            db.open();
            v = oplog::verify(db);
        }))
        return 1;
    switch (v.fault) {
    case oplog::Verdict::Fault::None:
        if (v.rows == 0)
            say(stdout, QStringLiteral("操作日志完整：还没有记录。"));
        else
            say(stdout, QStringLiteral("操作日志完整：共 %1 条记录，末条是第 %2 条，校验 %3。")
                            .arg(v.rows)
                            .arg(v.lastNumber)
                            .arg(v.lastCheck));
        return 0;
    case oplog::Verdict::Fault::Changed:
        say(stdout,
            QStringLiteral("操作日志第 %1 条记录不符：它在本系统之外被更改或加入，或者它前面的记录被删除。")
                .arg(v.row));
        break;
    case oplog::Verdict::Fault::Missing:
        say(stdout, QStringLiteral("操作日志第 %1 条记录缺失：它在本系统之外被删除。").arg(v.row));
        break;
    case oplog::Verdict::Fault::NoLastRow:
        say(stdout, QStringLiteral("操作日志的末条记录标记缺失：末尾的记录可能在本系统之外被删除。"));
        break;
    }
    return 1;
}

int newDatabase(const AppPaths& paths) {
    const Settings settings(paths.settingsFile());
    try {
        const Settings::Key key = settings.databaseKey();
        if (!key.problem.isEmpty()) throw DbError(key.problem);
        schema::createNewDatabase(paths.dataFile(), key.key);
    } catch (const DbError& e) {
        say(stderr, e.message());
        return 1;
    }
    say(stdout, QStringLiteral("已创建新数据库：%1").arg(QDir::toNativeSeparators(paths.dataFile())));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const cmdline::Parsed options = cmdline::parse(cmdline::Command::NewDatabase, app.arguments().mid(1));
    if (!options.ok()) {
        say(stderr, cmdline::refusal(cmdline::Command::NewDatabase, options.error));
        return cmdline::kUsageError;
    }
    if (options.help) {
        std::fputs(cmdline::usage(cmdline::Command::NewDatabase, cmdline::DefaultFolder::Own).toLocal8Bit(),
                   stdout);
        return 0;
    }
    if (options.version) {
        say(stdout, cmdline::version(cmdline::Command::NewDatabase));
        return 0;
    }
    const AppPaths paths =
        AppPaths(options.appdir.isEmpty() ? QCoreApplication::applicationDirPath() : options.appdir);
    if (options.changeKey) return changeKey(paths);
    if (options.resetPassword) return resetPassword(paths, options.resetOperator);
    if (!options.server.isEmpty()) return setUpServer(paths, options.server);
    if (!options.copyToServer.isEmpty()) return copyToServer(paths, options.copyToServer);
    if (options.copyFromServer) return copyFromServer(paths);
    if (options.verifyLog) return verifyLog(paths);
    return newDatabase(paths);
}
