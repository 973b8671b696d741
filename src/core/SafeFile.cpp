/*
 * Reports failures mostly as text: an empty string means success, and errno is turned into words
 * right after the failed call, before any cleanup can change it. A small file goes through write,
 * which fills a temporary file, flushes it and hands it to replace for the rename. Whole data
 * files go through copy, which builds on createEmptyPrivate and writes straight to the target
 * name, removing it again on failure. The code shares no state beyond errno and the process's
 * umask.
 */
#include "core/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace safefile {
namespace {

// Reads errno, so it has to run directly after the failed call; any library call in between may
// overwrite the value.
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A rename or a new link lives in the folder's own data, so it survives a power loss only once the
// folder is flushed. This is best effort: a folder that cannot be opened or flushed does not turn
// a finished write into a failure.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

QString withPath(const QString& what, const QString& path) {
    return QStringLiteral("%1（%2）").arg(what, QDir::toNativeSeparators(path));
}

// Takes the error number as an argument, so a caller can save errno first, or pass a code such as
// EISDIR that no call returned.
QString reasonFor(int err) {
    switch (err) {
    case ENOENT:
        return QStringLiteral("文件或文件夹不存在");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有访问权限");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘空间不足");
    case EROFS:
        return QStringLiteral("磁盘只读，不能写入");
    case EEXIST:
        return QStringLiteral("已有同名的文件");
    case EISDIR:
        return QStringLiteral("这是一个文件夹，不是文件");
    case ENOTDIR:
        return QStringLiteral("路径中有一段不是文件夹");
    case EIO:
        return QStringLiteral("磁盘读写错误");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    default:
        return QString::fromLocal8Bit(std::strerror(err));
    }
}

// Writes all of data to fd, retrying after interruptions.
bool writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than asked. Of 100 bytes with 60 taken, the next round starts
        // at offset 60 with 40 left.
        data += n;
        size -= n;
    }
    return true;
}

// Uses the current errno, so call it before any close or unlink that follows the failure.
QString lastError(const QString& path) {
    return withPath(reasonFor(errno), path);
}

} // namespace

int umaskedMode() {
    // The umask can be read only by setting it, so it is set to 0 and put back at once. With a
    // umask of 022 the result is 0644.
    const mode_t m = ::umask(0);
    ::umask(m);
    return 0666 & ~int(m);
}

QString resolved(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.isSymLink()) return path;
    const QString real = fi.canonicalFilePath();
    // A link to nothing: where it points is still where the file belongs.
    return real.isEmpty() ? fi.symLinkTarget() : real;
}

QString replace(const QString& temporary, const QString& target) {
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        // The reason is taken before the temporary file is removed, because the removal may change
        // errno.
        const QString reason = systemError();
        QFile::remove(temporary);
        return reason;
    }
    syncFolder(QFileInfo(target).absolutePath());
    return {};
}

QString write(const QString& path, const QByteArray& bytes, Mode mode) {
    // The temporary file sits beside the target because rename cannot cross file systems. The
    // process id keeps two running programs from writing to the same temporary name.
    const QString tmp = path + QStringLiteral(".tmp%1").arg(::getpid());
    const QByteArray name = QFile::encodeName(tmp);
    const int perms = mode == Private ? 0600 : umaskedMode();
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return systemError();
    // Cleanup for failures while the descriptor is open: the reason is saved first, then the file
    // is closed and removed, so the target is never touched.
    auto fail = [&] {
        const QString reason = systemError();
        ::close(fd);
        ::unlink(name.constData());
        return reason;
    };
    // The mode is set on the open file, before anything is in it.
    if (::fchmod(fd, mode_t(perms)) != 0) return fail();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail();
        }
        done += n;
    }
    // The contents must be on the disk before the rename, or a crash could leave the target's name
    // on a file with missing data.
    if (::fsync(fd) != 0) return fail();
    ::close(fd);
    return replace(tmp, path);
}

bool makePrivateFolder(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.exists() && !QDir().mkpath(path)) return false;
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

QString makeFolder(const QString& path) {
    const QByteArray p = native(path);
    if (::mkdir(p.constData(), 0700) == 0) {
        // mkdir takes the umask off; the rights are set again so they hold whatever it is.
        if (::chmod(p.constData(), 0700) != 0) return lastError(path);
        return {};
    }
    // Saved because the QFileInfo check below may change errno.
    const int err = errno;
    if (err == EEXIST && QFileInfo(path).isDir()) return {};
    return withPath(reasonFor(err), path);
}

QString createEmptyPrivate(const QString& path) {
    const QByteArray p = native(path);
    ::unlink(p.constData());
    // O_EXCL makes the call fail if something has taken the name again since the unlink, so the
    // descriptor belongs to a file made here.
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return lastError(path);
    QString err;
    // The umask can take bits away from the mode given to open, so it is set again on the
    // descriptor.
    if (::fchmod(fd, 0600) != 0) err = lastError(path);
    ::close(fd);
    return err;
}

QString syncFile(const QString& path) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return lastError(path);
    QString err;
    if (::fsync(fd) != 0) err = lastError(path);
    ::close(fd);
    return err;
}

QString writeFully(int fd, const char* data, qint64 size, const QString& path) {
    return writeAll(fd, data, size) ? QString() : lastError(path);
}

QString syncDescriptor(int fd, const QString& path) {
    return ::fsync(fd) == 0 ? QString() : lastError(path);
}

QString copy(const QString& from, const QString& to, Progress& progress) {
    const int in = ::open(native(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return lastError(from);
    struct stat st;
    // Opening a folder read-only succeeds, so it has to be recognized here, before the existing
    // target is removed.
    if (::fstat(in, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(in);
        return withPath(reasonFor(EISDIR), from);
    }
    QString err = createEmptyPrivate(to);
    if (!err.isEmpty()) {
        ::close(in);
        return err;
    }
    // Opened without O_CREAT: the file was just made with its private mode, and a missing one is
    // an error.
    const int out = ::open(native(to).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out < 0) {
        err = lastError(to);
        ::close(in);
        return err;
    }
    // The size serves only the progress display; the copy itself runs until read returns 0.
    const qint64 size = ::fstat(in, &st) == 0 ? qint64(st.st_size) : 0;
    qint64 copied = 0;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), size_t(buffer.size()));
        if (n < 0) {
            if (errno == EINTR) continue;
            err = lastError(from);
            break;
        }
        if (n == 0) break;
        if (!writeAll(out, buffer.constData(), n)) {
            err = lastError(to);
            break;
        }
        copied += n;
        // The total is never below the amount copied, even when the source grows or its size is
        // unknown. A source of 2.5 MiB read in full buffers reports 1, 2 and then 2.5 MiB.
        progress.share(copied, qMax(size, copied));
        // The descriptors are plain integers that nothing closes on a throw, so both are closed
        // and the partial copy removed first.
        if (progress.cancelled()) {
            ::close(out);
            ::close(in);
            ::unlink(native(to).constData());
            throw Cancelled();
        }
    }
    if (err.isEmpty() && ::fsync(out) != 0) err = lastError(to);
    // close can report a late write error; it counts only if no earlier reason would be lost.
    if (::close(out) != 0 && err.isEmpty()) err = lastError(to);
    ::close(in);
    if (!err.isEmpty()) ::unlink(native(to).constData());
    return err;
}

QString linkOrCopy(const QString& from, const QString& to) {
    const QByteArray t = native(to);
    ::unlink(t.constData());
    // link refuses an existing name, hence the unlink before it. Any failure, not just a file
    // system without links, falls back to copy. A linked file shares its contents and mode with
    // the original.
    if (::link(native(from).constData(), t.constData()) == 0) {
        syncFolder(QFileInfo(to).absolutePath());
        return {};
    }
    return copy(from, to);
}

} // namespace safefile
