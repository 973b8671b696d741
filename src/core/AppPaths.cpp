#include "core/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

AppPaths::AppPaths(QString appFolder) : folder_(QDir::cleanPath(QDir(appFolder).absolutePath())) {
    if (!folder_.endsWith(QLatin1Char('/'))) folder_ += QLatin1Char('/');
}

QString AppPaths::folderArgument(const QStringList& args) {
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--appdir") && i + 1 < args.size()) return args[i + 1];
        if (a.startsWith(QLatin1String("--appdir="))) return a.mid(9);
    }
    return {};
}

AppPaths AppPaths::fromArguments(const QStringList& args) {
    const QString given = folderArgument(args);
    if (!given.isEmpty()) return AppPaths(given);
    // The program's own folder, also when it was started by a bare name from the PATH.
    if (QCoreApplication::instance()) return AppPaths(QCoreApplication::applicationDirPath());
    const QString program = args.isEmpty() ? QString() : args.first();
    return AppPaths(program.isEmpty() ? QDir::currentPath() : QFileInfo(program).absolutePath());
}
