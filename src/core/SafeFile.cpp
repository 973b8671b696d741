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

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

int umaskedMode() {
    const mode_t m = ::umask(0);
    ::umask(m);
    return 0666 & ~int(m);
}

QString replace(const QString& temporary, const QString& target) {
    if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString reason = systemError();
        QFile::remove(temporary);
        return reason;
    }
    syncFolder(QFileInfo(target).absolutePath());
    return {};
}

QString write(const QString& path, const QByteArray& bytes, Mode mode) {
    const QString tmp = path + QStringLiteral(".tmp%1").arg(::getpid());
    const QByteArray name = QFile::encodeName(tmp);
    const int perms = mode == Private ? 0600 : umaskedMode();
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return systemError();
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
    if (::fsync(fd) != 0) return fail();
    ::close(fd);
    return replace(tmp, path);
}

bool makePrivateFolder(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.exists() && !QDir().mkpath(path)) return false;
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

} // namespace safefile
