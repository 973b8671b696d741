#pragma once

#include <QString>
#include <QStringList>

// Where the installation lives. The application folder is the program's own folder unless
// "--appdir DIR" is given (installations whose program folder is not writable, and tests).
class AppPaths {
public:
    explicit AppPaths(QString appFolder);
    // Reads "--appdir DIR" / "--appdir=DIR" from the arguments; falls back to the program's folder.
    static AppPaths fromArguments(const QStringList& args);
    // The folder given with "--appdir", empty when none is.
    static QString folderArgument(const QStringList& args);

    // Always ends with a separator.
    QString appFolder() const { return folder_; }
    QString dataFile() const { return folder_ + QStringLiteral("data/tazuve.ktd"); }
    QString compactWorkFile() const { return folder_ + QStringLiteral("data/tazuve1.ktd"); }
    QString settingsFile() const { return folder_ + QStringLiteral("tazuvell.INI"); }

private:
    QString folder_;
};
