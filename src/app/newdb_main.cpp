// Makes the data file of a new installation: tazuvell-newdb [--appdir DIR]
// Gives an installation's data file a key of its own: tazuvell-newdb --change-key [--appdir DIR]
// Sets a forgotten operator password: tazuvell-newdb --reset-password OPERATOR [--appdir DIR]
// (new keys and passwords are read from the standard input, twice, never from the command line).
#include "core/AppPaths.h"
#include "core/CommandLine.h"
#include "core/Settings.h"
#include "data/DbError.h"
#include "data/KeyChange.h"
#include "data/PasswordReset.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <csignal>
#include <cstdio>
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
    return newDatabase(paths);
}
