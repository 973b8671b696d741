#pragma once

#include "core/Progress.h"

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

// The file a path names in the end: for a symbolic link the file it points to (followed to the
// end), so that what replaces it is written there and the link stays; else the path itself.
QString resolved(const QString& path);

// Renames a finished temporary file over target atomically and flushes the folder; empty on
// success, else the reason.
QString replace(const QString& temporary, const QString& target);

// Makes a folder (and its parents) that only its owner may enter (0700); false when it cannot.
bool makePrivateFolder(const QString& path);

// The mode bits of new files under the process's umask (0666 & ~umask).
int umaskedMode();

// For copies of whole data files (backup, restore). Each returns an empty text on success, else the
// reason in the operator's language with the path.

// Makes one folder (its parent must exist) that only its owner may enter; an existing folder is
// left as it is.
QString makeFolder(const QString& path);
// A new, empty file readable by its owner only; an existing file of that name is replaced.
QString createEmptyPrivate(const QString& path);
// Forces a file's contents to disk. Never on a file a database connection holds open: closing any
// descriptor of a file drops the process's locks on it.
QString syncFile(const QString& path);
// For a file being written through a descriptor of its own (path names it in the reason): all of
// data written, and the file forced to disk.
QString writeFully(int fd, const char* data, qint64 size, const QString& path);
QString syncDescriptor(int fd, const QString& path);
// Copies from into a new owner-only file to (replacing it), forced to disk. The progress hears after
// each megabyte; stopped there, to is removed and Cancelled thrown.
QString copy(const QString& from, const QString& to, Progress& progress = Progress::none());
// Makes to a second name of from (a hard link), or a copy where the file system has no links.
QString linkOrCopy(const QString& from, const QString& to);

} // namespace safefile
