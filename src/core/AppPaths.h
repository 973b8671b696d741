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
    // The chosen backup, copied beside the data file and checked there before it takes its place.
    QString restoreWorkFile() const { return folder_ + QStringLiteral("data/tazuve.ktd.restore"); }
    // The data file as it was before the last restore, kept until the next one.
    QString restoreSafetyFile() const { return folder_ + QStringLiteral("data/tazuve-before-restore.ktd"); }
    // The folder the backup and restore windows offer first.
    QString backupFolder() const { return folder_ + QStringLiteral("backup"); }
    QString settingsFile() const { return folder_ + QStringLiteral("tazuvell.INI"); }

private:
    QString folder_;
};
