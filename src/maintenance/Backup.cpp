#include "maintenance/Backup.h"

#include "core/SafeFile.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "maintenance/LogRow.h"
#include "ui/AppContext.h"

#include <QDir>
#include <QRegularExpression>

namespace backup {

QString manualTarget(const QString& folder) {
    return folder + QStringLiteral("/tazuve.ktb");
}

QString automaticName(const QDate& day) {
    return QStringLiteral("tazuve") + day.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".ktb");
}

namespace {

// The copy goes through the shared connection when it is open; otherwise through one of its own.
void copyData(AppContext& ctx, const QString& target, Progress& progress) {
    if (ctx.dm.mainADOC.isOpen()) {
        ctx.dm.mainADOC.backupTo(target, progress);
        return;
    }
    Database own;
    own.setSource(datasource::fromSettings(ctx.paths, ctx.settings));
    own.open();
    own.backupTo(target, progress);
}

QString writeInto(AppContext& ctx, const QString& folder, const QString& target, Progress& progress) {
    if (folder.trimmed().isEmpty()) return QStringLiteral("没有指定备份文件夹");
    if (const QString err = safefile::makeFolder(folder); !err.isEmpty())
        return QStringLiteral("无法创建备份文件夹：%1").arg(err);
    try {
        copyData(ctx, target, progress);
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

} // namespace

QString makeManual(AppContext& ctx, const QString& folder, Progress& progress) {
    return writeInto(ctx, folder, manualTarget(folder), progress);
}

void logManual(AppContext& ctx, const QString& folder) {
    maintenancelog::record(ctx, QStringLiteral("数据备份"), QStringLiteral("备份"),
                           QStringLiteral("备份到 %1").arg(QDir::toNativeSeparators(manualTarget(folder))));
}

QString checkCopy(const DataSource& source, const QString& path, Progress& progress) {
    const DamageCheck found = Database::checkBackup(source, path, progress);
    if (found.sound()) return {};
    if (found.result == DamageCheck::Result::Damaged) return QStringLiteral("备份副本已损坏，不能用来恢复");
    return found.message;
}

QDate createdOn(const QFileInfo& file) {
    QDateTime t = file.birthTime();
    if (!t.isValid()) t = file.lastModified();
    return t.toUTC().date();
}

bool expired(const QDate& created, const QDate& today) {
    return today.addDays(-15) > created;
}

bool isAutomaticName(const QString& fileName) {
    // Exactly the name automaticName gives, case and all: a copy made by hand is the office's own.
    static const QRegularExpression own(QStringLiteral("^tazuve[0-9]{6}\\.ktb$"));
    return own.match(fileName).hasMatch();
}

void applyRetention(const QString& folder, const QDate& today, const QString& keep) {
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    const QString kept = keep.isEmpty() ? QString() : QFileInfo(keep).absoluteFilePath();
    for (const QFileInfo& f : files)
        if (isAutomaticName(f.fileName()) && f.absoluteFilePath() != kept && expired(createdOn(f), today))
            QFile::remove(f.absoluteFilePath());
}

QString makeAutomatic(AppContext& ctx, Progress& progress) {
    const QString folder = ctx.settings.autoBackupFolder();
    const QDate today = ctx.today();
    const QString target = folder + QLatin1Char('/') + automaticName(today);
    // The copy takes about half as long as its check, which reads every page through the engine.
    ProgressPart copying(progress, 0, 0.35);
    QString reason = writeInto(ctx, folder, target, copying);
    // Older copies go only once this one has been read back whole.
    if (reason.isEmpty()) {
        progress.step(QStringLiteral("正在检查备份副本…"));
        ProgressPart checking(progress, 0.35, 1);
        reason = checkCopy(datasource::fromSettings(ctx.paths, ctx.settings), target, checking);
    }
    if (!reason.isEmpty()) {
        ctx.settings.setBackupFailure({folder, reason, ctx.clock.now()});
        return reason;
    }
    applyRetention(folder, today, target);
    progress.share(1, 1);
    // The program is ending: a row that cannot be written has no one left to be told.
    if (ctx.dm.mainADOC.isOpen())
        maintenancelog::record(ctx, QStringLiteral("数据备份"), QStringLiteral("备份"),
                               QStringLiteral("自动备份到 %1").arg(QDir::toNativeSeparators(target)), false);
    return {};
}

void tellFailure(AppContext& ctx) {
    const auto failure = ctx.settings.backupFailure();
    if (!failure) return;
    ctx.settings.clearBackupFailure();
    QString when;
    if (failure->when.isValid())
        when = QStringLiteral("（%1）").arg(failure->when.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    ctx.messages.warning(
        QStringLiteral("提示信息"),
        QStringLiteral("上次退出系统%1时，自动备份没有成功，那一次没有留下备份。\n"
                       "备份文件夹：%2\n原因：%3\n请检查备份文件夹，或者用“数据备份”另做一份备份。")
            .arg(when, QDir::toNativeSeparators(failure->folder), failure->reason));
}

} // namespace backup
