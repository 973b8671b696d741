#include "MaintenanceFixture.h"
#include "TestMain.h"

#include "core/Settings.h"
#include "maintenance/Backup.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class MaintenanceProgressTest : public QObject {
    Q_OBJECT
private slots:
    // A backup stopped while it copies leaves no file and an earlier backup of the folder as it
    // was; the window stays and nothing is said. Run to its end, it tells 100 %, its check too.
    void stoppedBackupLeavesNoFile() {
        Maint m;
        m.fill(3);
        const QString folder = m.t.folder() + "backup";
        TbackupForm& f = *m.w.backup;
        f.prepare(folder);
        m.t.progress.stopAtPercent = 0;
        QVERIFY(!pressIn(m, f, f.BitBtn1));
        QCOMPARE(entries(folder), QStringList());
        QVERIFY(m.t.messages.log.isEmpty());
        QCOMPARE(m.t.progress.last().job.title, QStringLiteral("数据备份"));
        QVERIFY(m.t.progress.last().stopped);

        m.t.progress.stopAtPercent = -1;
        QVERIFY(pressIn(m, f, f.BitBtn1));
        QCOMPARE(m.t.messages.lastText(), QStringLiteral("恭喜，您已经备份数据成功！"));
        QCOMPARE(m.t.progress.runs.size(), 3);
        QCOMPARE(m.t.progress.runs[1].lastPercent(), 100);
        QCOMPARE(m.t.progress.runs[2].texts(), QStringList{QStringLiteral("正在检查备份副本…")});
        QVERIFY(!m.t.progress.runs[2].job.cancellable);
        QCOMPARE(m.t.progress.runs[2].lastPercent(), 100);
        const QByteArray earlier = fileBytes(folder + "/tazuve.ktb");

        m.fill(2);
        m.t.messages.clear();
        m.t.progress.stopAtPercent = 0;
        QVERIFY(!pressIn(m, f, f.BitBtn1));
        QCOMPARE(entries(folder), QStringList{"tazuve.ktb"});
        QCOMPARE(fileBytes(folder + "/tazuve.ktb"), earlier);
        QVERIFY(m.t.messages.log.isEmpty());
    }

    // A restore stopped before its swap has changed nothing: the data file, the connection, the
    // data folder (on a server: its load rolled back). The swap itself offers no 取消; run to its
    // end, the restore tells 100 %.
    void stoppedRestoreChangesNothing() {
        Maint m;
        m.fill(5);
        QVERIFY(backup::makeManual(*m.t.ctx, m.t.paths.backupFolder()).isEmpty());
        m.fill(2);
        const QStringList now = m.content();
        const QStringList folder = entries(m.t.folder() + "data");
        TrestoreForm& f = *m.w.restore;
        f.prepare(m.t.paths.backupFolder() + "/tazuve.ktb");
        m.t.progress.stopAtPercent = 10;
        QVERIFY(!pressIn(m, f, f.BitBtn1));
        QVERIFY(m.t.progress.last().stopped);
        QVERIFY(m.t.messages.log.isEmpty());
        QVERIFY(m.t.dm.mainADOC.isOpen());
        QCOMPARE(m.content(), now);
        QCOMPARE(entries(m.t.folder() + "data"), folder);

        // A server's load may stop up to its commit.
        m.t.progress.stopAtPercent = m.t.onServer() ? -1 : 95;
        QVERIFY(pressIn(m, f, f.BitBtn1));
        QCOMPARE(m.t.messages.lastText(), QStringLiteral("恭喜，您已经恢复数据成功！"));
        const RecordingProgressHost::Run& run = m.t.progress.last();
        QVERIFY(!run.stopped);
        QCOMPARE(run.job.title, QStringLiteral("数据恢复"));
        QVERIFY(run.stages.first().cancellable);
        if (!m.t.onServer()) {
            QCOMPARE(run.texts().last(), QStringLiteral("正在替换数据文件…"));
            QVERIFY(!run.stages.last().cancellable);
        }
        QCOMPARE(run.lastPercent(), 100);
        QVERIFY(m.content() != now);
    }

    // A compaction stopped while it writes or checks its copy leaves the data file as it was, no
    // copy beside it, the connection open, and says nothing.
    void stoppedCompactionLeavesTheFile_data() {
        QTest::addColumn<int>("stopAt");
        QTest::newRow("writing the copy") << 0;
        QTest::newRow("checking the copy") << 80;
    }
    void stoppedCompactionLeavesTheFile() {
        QFETCH(int, stopAt);
        Maint m;
        // A server tidies itself in one statement that tells nothing and is not stopped.
        SKIP_ON_SERVER(m.t);
        m.fill(400);
        m.t.dm.mainADOC.exec("delete from [学生档案] where [编号]%4<>0");
        const QByteArray bytes = fileBytes(m.t.paths.dataFile());
        m.t.progress.stopAtPercent = stopAt;
        TsjysForm& f = *m.w.sjys;
        pressIn(m, f, f.BitBtn1);
        const RecordingProgressHost::Run& run = m.t.progress.last();
        QVERIFY(run.stopped);
        QCOMPARE(run.texts().size(), stopAt == 0 ? 1 : 2);
        QVERIFY(m.t.messages.log.isEmpty());
        QVERIFY(m.t.dm.mainADOC.isOpen());
        QCOMPARE(fileBytes(m.t.paths.dataFile()), bytes);
        QVERIFY(!QFileInfo::exists(m.t.paths.compactWorkFile()));
    }
};
TAZUVE_TEST(MaintenanceProgressTest)

#include "tst_progress.moc"
