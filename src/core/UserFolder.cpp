/*
 * Finds the per-user application folder, tells whether it has been used before and creates it. The
 * environment is passed to location, so the choice can be made for any set of variables. The
 * functions keep no state; makePrivate reports through its return value and an optional error
 * text.
 */
#include "core/UserFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace userfolder {
namespace {

QString reason(const QString& path, int failure) {
    return QStringLiteral("%1：%2").arg(QDir::toNativeSeparators(path),
                                        QString::fromLocal8Bit(std::strerror(failure)));
}

} // namespace

QString location(const QProcessEnvironment& env) {
    const QString dataHome = env.value(QStringLiteral("XDG_DATA_HOME"));
    // Relative values are invalid by the XDG rules and are ignored.
    if (!dataHome.isEmpty() && QDir::isAbsolutePath(dataHome))
        return QDir::cleanPath(dataHome + QStringLiteral("/tazuvell"));
    QString home = env.value(QStringLiteral("HOME"));
    // An empty HOME is treated like a missing one.
    if (home.isEmpty()) home = QDir::homePath();
    return QDir::cleanPath(home + QStringLiteral("/.local/share/tazuvell"));
}

bool isFirstStart(const QString& appFolder) {
    const QDir data(appFolder + QStringLiteral("/data"));
    if (QFileInfo::exists(data.filePath(QStringLiteral("tazuve.ktd")))) return false;
    // Hidden entries and, through QDir::System, broken links count as content, so a database name
    // that is a link to nothing does not pass for a first start.
    return !data.exists() ||
           data.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

bool makePrivate(const QString& folder, QString* error) {
    // Made absolute first, because the loop below builds the path from the root.
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path;
    for (const QString& part : parts) {
        path += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(path);
        // Creates one level at a time: for /home/u/.local/share it tries /home, then /home/u, and
        // so on.
        if (::mkdir(native.constData(), 0700) == 0) continue;
        // Kept because the QFileInfo check may change errno.
        const int failure = errno;
        // A folder that exists already (a parent that may not be written, too) is fine.
        if (failure == EEXIST || QFileInfo(path).isDir()) continue;
        if (error) *error = reason(path, failure);
        return false;
    }
    // EEXIST is also what mkdir gives when a plain file has the last name, so the result is
    // checked to be a folder.
    if (!QFileInfo(clean).isDir()) {
        if (error) *error = reason(clean, ENOTDIR);
        return false;
    }
    return true;
}

} // namespace userfolder
