// Makes the data file of a new installation: tazuvell-newdb [--appdir DIR]
#include "core/AppPaths.h"
#include "core/Settings.h"
#include "data/DbError.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const AppPaths paths = AppPaths::fromArguments(app.arguments());
    const Settings settings(paths.settingsFile());
    try {
        schema::createNewDatabase(paths.dataFile(), settings.databasePassword());
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    std::printf("%s\n", QStringLiteral("已创建新数据库：%1")
                            .arg(QDir::toNativeSeparators(paths.dataFile()))
                            .toLocal8Bit()
                            .constData());
    return 0;
}
