#include "maintenance/Restore.h"

#include "core/SafeFile.h"
#include "data/DMForm.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "maintenance/LogRow.h"
#include "ui/AppContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace restore {

namespace {

bool sameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

QString reopen(AppContext& ctx) {
    try {
        ctx.dm.openDatabase(ctx.paths.dataFile(), ctx.settings.databasePassword());
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

// A server's backup goes back into the server's database in one transaction of the open
// connection: nothing changes unless all of it is in, nor when it is stopped.
QString fromServerBackup(AppContext& ctx, const QString& source, Progress& progress) {
    const FileCheck check =
        Database::validateServerBackup(ctx.dm.mainADOC.source(), source, schema::requiredTableNames());
    if (!check.ok()) return check.problem;
    for (Dataset* d : ctx.dm.datasets())
        d->close();
    try {
        ctx.dm.mainADOC.restoreFrom(source, schema::tableNames(), progress);
        // A backup of an earlier version gets the tables and rights that came since.
        ctx.dm.openDatabase(ctx.dm.mainADOC.source());
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

// Into the restored database's own log, which goes on from the day of the backup.
void logRestored(AppContext& ctx, const QFileInfo& chosen) {
    maintenancelog::record(
        ctx, QStringLiteral("数据恢复"), QStringLiteral("恢复"),
        QStringLiteral("从 %1 恢复").arg(QDir::toNativeSeparators(chosen.absoluteFilePath())));
}

} // namespace

QString fromFile(AppContext& ctx, const QString& source, Progress& progress) {
    // A data file that is a link is restored where it points to: the chosen copy is checked beside
    // that file and takes its place, and the link stays.
    const QString live = safefile::resolved(ctx.paths.dataFile());
    const QString work =
        QFileInfo(live).absolutePath() + QLatin1Char('/') + QFileInfo(ctx.paths.restoreWorkFile()).fileName();
    const QString safety = ctx.paths.restoreSafetyFile();
    const QString key = ctx.settings.databasePassword();
    const QFileInfo chosen(source);
    if (chosen.isDir())
        return QStringLiteral("“%1”是一个文件夹，请选择一个备份文件").arg(QDir::toNativeSeparators(source));
    if (!chosen.exists()) return QStringLiteral("文件“%1”不存在").arg(QDir::toNativeSeparators(source));
    // The data file in use is never read by hand: that would drop the engine's locks on it.
    if (sameFile(source, live)) return QStringLiteral("这是正在使用的数据文件本身，请选择一个备份文件");
    const bool serverBackup = Database::isServerBackup(source);
    if (ctx.dm.mainADOC.onServer()) {
        if (!serverBackup)
            return QStringLiteral(
                "这不是数据库服务器的备份文件。一台电脑上的数据文件的备份不能恢复到数据库服务器上；"
                "要把数据文件搬到服务器上，请用 tazuvell-newdb --copy-to-server");
        if (const QString err = fromServerBackup(ctx, source, progress); !err.isEmpty()) return err;
        logRestored(ctx, chosen);
        return {};
    }
    if (serverBackup)
        return QStringLiteral("这是数据库服务器上的数据库的备份，不能恢复成这台电脑上的数据文件。"
                              "请在连接数据库服务器的电脑上恢复它");

    // What is checked is exactly what will take the data file's place.
    Database::removeFile(work);
    {
        // The copy is quick beside its check, which reads every page.
        ProgressPart copying(progress, 0, 0.2);
        if (const QString err = safefile::copy(source, work, copying); !err.isEmpty())
            return QStringLiteral("无法复制备份文件：%1").arg(err);
    }
    // A backup made before a table was added lacks it; the reopening below adds it.
    FileCheck check;
    try {
        progress.step(QStringLiteral("正在检查备份文件…"));
        ProgressPart checking(progress, 0.2, 0.9);
        check = Database::validateFile(work, key, schema::requiredTableNames(), checking);
        progress.checkCancelled();
    } catch (const Cancelled&) {
        Database::removeFile(work);
        throw;
    }
    if (!check.ok()) {
        Database::removeFile(work);
        return check.problem;
    }

    // From here the checked copy takes the data file's place: that is not cut short.
    progress.allowCancel(false);
    progress.step(QStringLiteral("正在替换数据文件…"));
    progress.share(9, 10);
    ctx.dm.closeDatabase();
    // A journal an interrupted write left beside the data file belongs to the old file: it is
    // rolled back into it, or goes with it to the safety copy, never onto the restored file.
    if (QFileInfo::exists(Database::journalOf(live))) {
        try {
            Database::settle(live, key);
        } catch (const DbError&) {
        }
    }
    QFile::remove(Database::journalOf(safety));
    if (QFileInfo::exists(Database::journalOf(live)))
        QFile::rename(Database::journalOf(live), Database::journalOf(safety));

    QString err;
    if (QFileInfo::exists(live)) {
        const QString part = safety + QStringLiteral(".part");
        err = safefile::linkOrCopy(live, part);
        if (err.isEmpty()) err = safefile::replace(part, safety);
        if (!err.isEmpty()) {
            QFile::remove(part);
            Database::removeFile(work);
            const QString reopened = reopen(ctx);
            return QStringLiteral("无法保留原数据文件：%1")
                .arg(reopened.isEmpty() ? err : err + QLatin1Char('\n') + reopened);
        }
    }
    err = safefile::replace(work, live);
    if (!err.isEmpty()) {
        Database::removeFile(work);
        const QString reopened = reopen(ctx);
        return QStringLiteral("无法替换数据文件：%1")
            .arg(reopened.isEmpty() ? err : err + QLatin1Char('\n') + reopened);
    }
    if (const QString reopened = reopen(ctx); !reopened.isEmpty()) {
        // Should never happen after the check; the previous file goes back so the run can go on.
        const QString part = live + QStringLiteral(".part");
        if (safefile::linkOrCopy(safety, part).isEmpty() && safefile::replace(part, live).isEmpty())
            reopen(ctx);
        return QStringLiteral("恢复后的数据文件无法打开：%1").arg(reopened);
    }
    logRestored(ctx, chosen);
    progress.share(1, 1);
    return {};
}

} // namespace restore
