#include "maintenance/Compaction.h"

#include "core/SafeFile.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "maintenance/LogRow.h"
#include "ui/AppContext.h"

#include <QFile>
#include <QFileInfo>

namespace compaction {

QString failedMessage() {
    return QStringLiteral("压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。");
}

namespace {

QString reopen(AppContext& ctx) {
    try {
        ctx.dm.openDatabase(ctx.paths.dataFile(), ctx.settings.databasePassword());
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

// The file of that name in the folder of file.
QString beside(const QString& file, const QString& name) {
    return QFileInfo(file).absolutePath() + QLatin1Char('/') + QFileInfo(name).fileName();
}

Outcome failed(AppContext& ctx, const QString& reason) {
    const QString reopened = reopen(ctx);
    return {Outcome::Kind::Failed, reopened.isEmpty() ? reason : reason + QLatin1Char('\n') + reopened};
}

// The export's progress, which also tells the steps' watcher that the copy is being written. The
// export and the check of the copy take about as long as each other.
class Exporting : public ProgressPart {
public:
    Exporting(Progress& whole, const std::function<void(Step)>& step)
        : ProgressPart(whole, 0, 0.55), step_(step) {}
    bool cancelled() override {
        step_(Step::Exporting);
        return ProgressPart::cancelled();
    }

private:
    const std::function<void(Step)>& step_;
};

} // namespace

Outcome run(AppContext& ctx, const std::function<void(Step)>& onStep, Progress& progress) {
    const std::function<void(Step)> step = [&](Step s) {
        if (onStep) onStep(s);
    };
    if (ctx.dm.mainADOC.onServer()) {
        // The server keeps its own files: what it can do on request is to bring its statistics
        // up to date and make the space of deleted rows reusable.
        try {
            ctx.dm.mainADOC.compact();
        } catch (const DbBusyError&) {
            return {Outcome::Kind::Busy, {}};
        } catch (const DbError& e) {
            return {Outcome::Kind::Failed, e.message()};
        }
        step(Step::Reopened);
        maintenancelog::record(ctx, QStringLiteral("数据压缩"), QStringLiteral("压缩"),
                               QStringLiteral("数据库服务器整理了数据（VACUUM ANALYZE）"));
        return {};
    }
    // A data file that is a link is compacted where it points to: the compact copy is made beside
    // that file and takes its place, and the link stays.
    const QString data = safefile::resolved(ctx.paths.dataFile());
    const QString work = beside(data, ctx.paths.compactWorkFile());
    const QString key = ctx.settings.databasePassword();
    // Every table, the operations log's too: the copy must carry every row.
    const QStringList tables = schema::tableNames();
    const qint64 before = QFileInfo(data).size();
    ctx.dm.closeDatabase();

    if (!Database::removeFile(work))
        return failed(ctx, QStringLiteral("无法删除上次留下的文件 %1").arg(QFileInfo(work).fileName()));
    step(Step::LeftoverRemoved);

    QHash<QString, qint64> rows;
    try {
        Exporting exporting(progress, step);
        rows = Database::compactFile(data, key, work, tables, exporting);
    } catch (const Cancelled&) {
        reopen(ctx);
        throw;
    } catch (const DbBusyError&) {
        reopen(ctx);
        return {Outcome::Kind::Busy, {}};
    } catch (const DbError& e) {
        return failed(ctx, e.message());
    }
    step(Step::Exported);

    FileCheck check;
    try {
        progress.step(QStringLiteral("正在检查压缩后的数据，请稍候......"));
        ProgressPart checking(progress, 0.55, 0.97);
        check = Database::validateFile(work, key, tables, checking);
        progress.checkCancelled();
    } catch (const Cancelled&) {
        Database::removeFile(work);
        reopen(ctx);
        throw;
    }
    if (!check.ok() || check.rows != rows) {
        Database::removeFile(work);
        return failed(ctx, check.ok() ? QStringLiteral("压缩后的副本与数据文件的记录数不同") : check.problem);
    }
    step(Step::Checked);

    // From here the checked copy takes the data file's place: that is not cut short.
    progress.allowCancel(false);
    progress.step(QStringLiteral("正在替换数据文件，请稍候......"));
    // The data file's journal was rolled back when the copy was read; whatever is still there is
    // no hot journal and must not meet the new file.
    QFile::remove(Database::journalOf(data));
    if (const QString err = safefile::replace(work, data); !err.isEmpty()) return failed(ctx, err);
    step(Step::Swapped);

    if (const QString err = reopen(ctx); !err.isEmpty()) return {Outcome::Kind::Failed, err};
    step(Step::Reopened);
    maintenancelog::record(ctx, QStringLiteral("数据压缩"), QStringLiteral("压缩"),
                           QStringLiteral("数据文件压缩前 %1 KB，压缩后 %2 KB")
                               .arg((before + 1023) / 1024)
                               .arg((QFileInfo(data).size() + 1023) / 1024));
    progress.share(1, 1);
    return {};
}

} // namespace compaction
