// Makes the data file of a new installation: tazuvell-newdb [--appdir DIR]
// Gives an installation's data file a key of its own: tazuvell-newdb --change-key [--appdir DIR]
// (the new key is read from the standard input, twice, never from the command line).
#include "core/AppPaths.h"
#include "core/Settings.h"
#include "data/DbError.h"
#include "data/KeyChange.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

void say(FILE* to, const QString& text) {
    std::fprintf(to, "%s\n", text.toLocal8Bit().constData());
}

// One line of the standard input; the typing is not shown on a terminal.
QString readSecret(const QString& prompt) {
    std::fprintf(stderr, "%s", prompt.toLocal8Bit().constData());
    const bool tty = ::isatty(STDIN_FILENO);
    termios before{};
    if (tty) {
        ::tcgetattr(STDIN_FILENO, &before);
        termios quiet = before;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &before);
        std::fprintf(stderr, "\n");
    }
    return QString::fromLocal8Bit(line.c_str());
}

int changeKey(const AppPaths& paths) {
    Settings settings(paths.settingsFile());
    const QString key = readSecret(QStringLiteral("新的数据库密码："));
    if (readSecret(QStringLiteral("再输入一次：")) != key) {
        say(stderr, QStringLiteral("两次输入的密码不同，密码没有更改。"));
        return 1;
    }
    const QString err = keychange::changeKey(paths.dataFile(), settings, key);
    if (!err.isEmpty()) {
        say(stderr, err);
        return 1;
    }
    say(stdout, QStringLiteral("数据库密码已更改，并已写入设置文件：%1")
                    .arg(QDir::toNativeSeparators(paths.settingsFile())));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const AppPaths paths = AppPaths::fromArguments(app.arguments());
    if (app.arguments().contains(QStringLiteral("--change-key"))) return changeKey(paths);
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
