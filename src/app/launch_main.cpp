// What the desktop entry starts: tazuvell [--appdir DIR]
// On a user's first start it makes the user's application folder (mode 0700) and a new database in it
// with the new-database command, then it replaces itself with the program, run on that folder.
// The program itself never makes a database.
// Called by the name tazuvell-newdb (a link to it), it runs the new-database command on the user's
// folder, so that "tazuvell-newdb --change-key" works on the user's own database as well.
#include "core/AppPaths.h"
#include "core/CommandLine.h"
#include "core/UserFolder.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcessEnvironment>
#include <QTranslator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

QString ownPath() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// The program and the new-database command: in the installation's private folder, or beside the
// launcher in a build tree.
QString companion(const QString& name) {
    const QString own = QFileInfo(ownPath()).absolutePath();
    const QString installed = QDir::cleanPath(own + QStringLiteral("/" TAZUVE_PRIVATE_DIR "/") + name);
    return QFileInfo(installed).isExecutable() ? installed : own + QLatin1Char('/') + name;
}

std::vector<QByteArray> nativeArguments(const QString& program, const QStringList& args) {
    std::vector<QByteArray> out{QFile::encodeName(program)};
    for (const QString& a : args)
        out.push_back(QFile::encodeName(a));
    return out;
}

std::vector<char*> argvOf(std::vector<QByteArray>& args) {
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

// Runs the new-database command and waits; false with what it wrote on its error output otherwise.
bool makeDatabase(const QString& folder, QString* failure) {
    const QString newdb = companion(QStringLiteral("tazuvell-newdb"));
    std::vector<QByteArray> args = nativeArguments(newdb, {QStringLiteral("--appdir"), folder});
    std::vector<char*> argv = argvOf(args);
    int err[2];
    if (::pipe(err) != 0) {
        *failure = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(err[1], STDERR_FILENO);
        ::close(err[0]);
        ::close(err[1]);
        ::execv(argv[0], argv.data());
        std::fprintf(stderr, "%s: %s\n", argv[0], std::strerror(errno));
        ::_exit(127);
    }
    ::close(err[1]);
    if (pid < 0) {
        ::close(err[0]);
        *failure = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    QByteArray text;
    char buf[512];
    for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) != 0;) {
        if (n > 0)
            text.append(buf, n);
        else if (errno != EINTR)
            break;
    }
    ::close(err[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    *failure = QString::fromLocal8Bit(text).trimmed();
    if (failure->isEmpty()) *failure = QStringLiteral("%1 (%2)").arg(newdb).arg(status);
    return false;
}

// Nothing is up yet when the start fails: a small application just for the message.
int fail(int argc, char** argv, const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    QApplication app(argc, argv);
    QTranslator qtbase;
    if (qtbase.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtbase);
    BoxMessages().error(QStringLiteral("提示信息"), text);
    return 1;
}

// The new-database command on the user's folder: a command-line tool, so its failures go to the
// error output only.
int runNewDatabaseCommand(const QString& folder, bool ownFolder, const QStringList& args) {
    QString failure;
    if (ownFolder && !userfolder::makePrivate(folder, &failure)) {
        std::fprintf(stderr, "%s\n",
                     QStringLiteral("无法建立应用程序文件夹 %1").arg(failure).toLocal8Bit().constData());
        return 1;
    }
    const QString newdb = companion(QStringLiteral("tazuvell-newdb"));
    if (QFileInfo(newdb).canonicalFilePath() == ownPath()) {
        std::fprintf(stderr, "%s\n",
                     QStringLiteral("找不到程序文件：%1").arg(newdb).toLocal8Bit().constData());
        return 1;
    }
    std::vector<QByteArray> newdbArgs = nativeArguments(newdb, args);
    std::vector<char*> newdbArgv = argvOf(newdbArgs);
    ::execv(newdbArgv[0], newdbArgv.data());
    std::fprintf(stderr, "%s: %s\n", newdbArgv[0], std::strerror(errno));
    return 127;
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    // The arguments are read before anything is made: a mistyped option makes no folder.
    const bool newdb = QFileInfo(QFile::decodeName(argv[0])).fileName() == QLatin1String("tazuvell-newdb");
    const cmdline::Command command = newdb ? cmdline::Command::NewDatabase : cmdline::Command::Program;
    const cmdline::Parsed options = cmdline::parse(command, args);
    if (!options.ok()) {
        std::fprintf(stderr, "%s\n", cmdline::refusal(command, options.error).toLocal8Bit().constData());
        return cmdline::kUsageError;
    }
    if (options.help || options.version) {
        const QString text = options.help ? cmdline::usage(command, cmdline::DefaultFolder::User)
                                          : cmdline::version(command) + QLatin1Char('\n');
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }

    QString folder = options.appdir;
    const bool ownFolder = folder.isEmpty();
    if (ownFolder) {
        folder = userfolder::location(QProcessEnvironment::systemEnvironment());
        args = QStringList{QStringLiteral("--appdir"), folder} + args;
    }

    if (newdb) return runNewDatabaseCommand(folder, ownFolder, args);

    if (userfolder::isFirstStart(folder)) {
        QString failure;
        if (!userfolder::makePrivate(folder, &failure))
            return fail(argc, argv, QStringLiteral("无法建立应用程序文件夹 %1").arg(failure));
        if (!makeDatabase(folder, &failure))
            return fail(argc, argv, QStringLiteral("无法建立新的数据库：%1").arg(failure));
    }

    const QString program = companion(QStringLiteral("tazuvell"));
    // Installed without its private folder, the launcher would find only itself.
    if (QFileInfo(program).canonicalFilePath() == ownPath())
        return fail(argc, argv, QStringLiteral("找不到程序文件：%1").arg(QDir::toNativeSeparators(program)));
    std::vector<QByteArray> programArgs = nativeArguments(program, args);
    std::vector<char*> programArgv = argvOf(programArgs);
    ::execv(programArgv[0], programArgv.data());
    const int failure = errno;
    return fail(argc, argv,
                QStringLiteral("无法启动 %1：%2")
                    .arg(QDir::toNativeSeparators(program), QString::fromLocal8Bit(std::strerror(failure))));
}
