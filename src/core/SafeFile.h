#pragma once

#include <QByteArray>
#include <QString>

// Files that appear complete or not at all: written under a temporary name in the same folder,
// flushed to the disk, renamed over the target, and the folder flushed too.
namespace safefile {

enum Mode {
    Private,  // readable by its owner only (0600), whatever the umask: data, settings, backups
    UserUmask // the mode a new file gets under the user's umask (0666 & ~umask): exports
};

// Empty on success, else the reason (the target is then unchanged).
QString write(const QString& path, const QByteArray& bytes, Mode mode);

// Renames a finished temporary file over target atomically and flushes the folder; empty on
// success, else the reason.
QString replace(const QString& temporary, const QString& target);

// Makes a folder (and its parents) that only its owner may enter (0700); false when it cannot.
bool makePrivateFolder(const QString& path);

// The mode bits of new files under the process's umask (0666 & ~umask).
int umaskedMode();

} // namespace safefile
