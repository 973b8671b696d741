// The whole data file: the manual backup (the file's encrypted bytes read through the engine's handle
// between two writes) against a bare copy of the file's bytes.
#include "Harness.h"

#include "data/DbError.h"
#include "maintenance/Backup.h"
#include "ui/AppContext.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace bench {
namespace {

// The bare side: the file's bytes read and written in large blocks, forced to disk like the backup.
void copyBytes(const QString& from, const QString& to) {
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY);
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0) throw DbError(QStringLiteral("cannot copy %1").arg(from));
    static char buffer[1 << 20];
    ssize_t n;
    while ((n = ::read(in, buffer, sizeof buffer)) > 0)
        if (::write(out, buffer, size_t(n)) != n) throw DbError(QStringLiteral("cannot write %1").arg(to));
    ::fsync(out);
    ::close(out);
    ::close(in);
}

const Registration backupFile{{
    .name = QStringLiteral("backup of the data file vs a bare file copy"),
    .timeTarget = 1.5,
    .note = QStringLiteral("rows: MB of data file; the copy itself, its check follows"),
    .runs = 3,
    .program =
        [](Env& env) {
            AppContext& ctx = env.ctx();
            const QString folder = env.scratch(QStringLiteral("backup"));
            return Case{.run =
                            [&ctx, folder] {
                                const QString failure = backup::makeManual(ctx, folder);
                                if (!failure.isEmpty()) throw DbError(failure);
                            },
                        .beforeEach = [folder] { QFile::remove(backup::manualTarget(folder)); },
                        .rows = QFileInfo(env.dataFile()).size() >> 20};
        },
    .bare =
        [](Env& env) {
            const QString from = env.dataFile();
            const QString to = env.scratch(QStringLiteral("copy.ktd"));
            return Case{.run = [from, to] { copyBytes(from, to); },
                        .beforeEach = [to] { QFile::remove(to); },
                        .rows = QFileInfo(from).size() >> 20};
        },
}};

} // namespace
} // namespace bench
