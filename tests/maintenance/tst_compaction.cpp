#include "MaintenanceFixture.h"
#include "TestMain.h"

#include "core/Settings.h"
#include "data/ClosedMonths.h"
#include "maintenance/Cleanup.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <csignal>
#include <unistd.h>

namespace {

const char* const kChildFolder = "TAZUVE_COMPACT_CHILD";
const char* const kChildKillAt = "TAZUVE_COMPACT_KILL_AT";

// A data file with rows in several tables and room to win back, and a leftover of an earlier attempt.
void grow(Maint& m) {
    m.fill(400);
    m.t.dm.mainADOC.exec("delete from [学生档案] where [编号]%4<>0");
    writeBytes(m.t.paths.compactWorkFile(), "left by an earlier attempt");
}

QStringList contentOfFile(const QString& path) {
    Database db;
    db.setFile(path);
    db.setKey(Settings::defaultDatabasePassword());
    db.open();
    return Maint::contentOf(db);
}

// Presses "开始压缩" in the compaction window, as shown by the main window.
void compact(Maint& m) {
    TsjysForm& f = *m.w.sjys;
    bool closedFirst = false;
    m.t.modal.then([&](QDialog& d) {
        QObject::connect(&d, &QDialog::finished, &d, [&] { closedFirst = m.t.messages.log.isEmpty(); });
        f.BitBtn1->click();
    });
    m.t.modal.exec(f);
    QVERIFY(closedFirst);
}

} // namespace

class ServerCompactionTest : public QObject {
    Q_OBJECT
private slots:
    // On a server the window has the server bring its own bookkeeping up to date.
    void onAServerTheServerTidiesItself() {
        Maint m;
        if (!m.t.onServer()) QSKIP("the data file's compaction is tested below");
        m.fill(50);
        m.t.dm.mainADOC.exec("delete from [学生档案] where [编号]%2=0");
        const QStringList before = m.content();
        compact(m);
        QCOMPARE(m.t.messages.log.size(), 1);
        QCOMPARE(m.t.messages.lastText(), QStringLiteral("恭喜，您已经压缩数据成功！"));
        QVERIFY(m.t.dm.mainADOC.isOpen());
        QCOMPARE(m.content(), before);
        QVERIFY(!QFileInfo::exists(m.t.paths.dataFile()));
    }
};
TAZUVE_TEST(ServerCompactionTest)

class CompactionTest : public QObject {
    Q_OBJECT
private slots:
    // Each test here is about the file itself (a skip of the whole class would end the run).
    void init() {
        if (!TestApp::testServer().isEmpty()) QSKIP("the data file's compaction");
    }

    void compactCopyTakesThePlaceWithTheSameRows() {
        Umask open(0);
        Maint m;
        grow(m);
        const QStringList before = m.content();
        const qint64 sizeBefore = QFileInfo(m.t.paths.dataFile()).size();
        QList<compaction::Step> steps;
        bool progressShown = true;
        QObject::connect(m.w.sjys.get(), &TsjysForm::stepped, [&](compaction::Step s) {
            if (steps.isEmpty() || steps.last() != s) steps << s;
            progressShown = progressShown && m.t.progress.runs.size() == 1;
        });
        compact(m);
        QCOMPARE(m.t.messages.log.size(), 1);
        QCOMPARE(m.t.messages.log[0].kind, QStringLiteral("info"));
        QCOMPARE(m.t.messages.lastText(), QStringLiteral("恭喜，您已经压缩数据成功！"));
        using S = compaction::Step;
        QCOMPARE(steps, QList<S>({S::LeftoverRemoved, S::Exporting, S::Exported, S::Checked, S::Swapped,
                                  S::Reopened}));
        // Every step under the progress window, which offers 取消 until the swap.
        QVERIFY(progressShown);
        const RecordingProgressHost::Run& shown = m.t.progress.last();
        QCOMPARE(shown.job.title, QStringLiteral("压缩数据"));
        QCOMPARE(shown.texts().first(), QStringLiteral("正在压缩，请稍候......"));
        QVERIFY(shown.stages.first().cancellable);
        QCOMPARE(shown.stages.last().text, QStringLiteral("正在替换数据文件，请稍候......"));
        QVERIFY(!shown.stages.last().cancellable);
        QCOMPARE(shown.lastPercent(), 100);

        QVERIFY(m.t.dm.mainADOC.isOpen());
        QCOMPARE(m.content(), before);
        QVERIFY(QFileInfo(m.t.paths.dataFile()).size() < sizeBefore);
        QVERIFY(!QFileInfo::exists(m.t.paths.compactWorkFile()));
        QCOMPARE(modeOf(m.t.paths.dataFile()), 0600);
        QCOMPARE(m.t.scalar("PRAGMA user_version").toInt(), kSchemaVersion);
        const FileCheck c = Database::validateFile(m.t.paths.dataFile(), Settings::defaultDatabasePassword(),
                                                   schema::tableNames());
        QVERIFY2(c.ok(), qPrintable(c.problem));
    }

    // What a crashed writer left in the journal is rolled back first: the copy holds the rows as
    // they were before that write.
    void aJournalLeftByACrashIsRolledBackFirst() {
        Maint m;
        grow(m);
        const QStringList before = m.content();
        // The program's connection is open and idle while the other program dies.
        crashMidWrite(m.t.paths.dataFile(), Settings::defaultDatabasePassword());
        compact(m);
        QCOMPARE(m.t.messages.lastText(), QStringLiteral("恭喜，您已经压缩数据成功！"));
        QCOMPARE(m.content(), before);
        QVERIFY(!QFileInfo::exists(Database::journalOf(m.t.paths.dataFile())));
    }

    // Another holder of the data file is seen through the engine's locks: a connection of this
    // process, or the engine's own shell as another program.
    void anotherHolderOfTheFileIsTold_data() {
        QTest::addColumn<bool>("otherProgram");
        QTest::newRow("another connection") << false;
        QTest::newRow("another program") << true;
    }
    void anotherHolderOfTheFileIsTold() {
        QFETCH(bool, otherProgram);
        Maint m;
        grow(m);
        const QStringList before = m.content();
        const QByteArray bytes = fileBytes(m.t.paths.dataFile());
        Database other;
        QProcess shell;
        if (otherProgram) {
            shell.start("sqlcipher", {m.t.paths.dataFile()});
            QVERIFY2(shell.waitForStarted(), "the sqlcipher shell is needed (scripts/packages.txt)");
            shell.write(QStringLiteral(
                            "PRAGMA key='%1';\nBEGIN IMMEDIATE;\nSELECT 'holding', count(*) FROM [班级];\n")
                            .arg(Settings::defaultDatabasePassword())
                            .toUtf8());
            while (!shell.readAllStandardOutput().contains("holding"))
                QVERIFY(shell.waitForReadyRead(10000));
        } else {
            other.setFile(m.t.paths.dataFile());
            other.setKey(Settings::defaultDatabasePassword());
            other.open();
            other.exec("BEGIN");
            other.select("select count(*) from [班级]");
        }
        compact(m);
        QCOMPARE(m.t.messages.log.size(), 1);
        QCOMPARE(m.t.messages.log[0].kind, QStringLiteral("warning"));
        QCOMPARE(m.t.messages.log[0].title, QStringLiteral("提示信息"));
        QCOMPARE(m.t.messages.lastText(),
                 QStringLiteral("压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。"));
        if (otherProgram) {
            shell.write("COMMIT;\n.quit\n");
            shell.closeWriteChannel();
            QVERIFY(shell.waitForFinished());
        } else {
            other.exec("COMMIT");
            other.close();
        }
        QCOMPARE(fileBytes(m.t.paths.dataFile()), bytes);
        QVERIFY(!QFileInfo::exists(m.t.paths.compactWorkFile()));
        QVERIFY(m.t.dm.mainADOC.isOpen());
        QCOMPARE(m.content(), before);
        m.t.insert("班级", {{"班级名称", "小班"}});
    }

    // Another program holds the file under its exclusive lock through the whole compaction (no one
    // may even read it): the compaction fails with its message and the file stays as it was; once
    // that program lets go, the program works on with the same connection's windows, without a
    // restart.
    void afterACompactionRefusedForAnExclusiveHolderTheProgramWorksOn() {
        Maint m;
        grow(m);
        const QStringList before = m.content();
        const QByteArray bytes = fileBytes(m.t.paths.dataFile());
        QProcess shell;
        shell.start("sqlcipher", {m.t.paths.dataFile()});
        QVERIFY2(shell.waitForStarted(), "the sqlcipher shell is needed (scripts/packages.txt)");
        shell.write(
            QStringLiteral("PRAGMA key='%1';\nBEGIN EXCLUSIVE;\nSELECT 'holding', count(*) FROM [班级];\n")
                .arg(Settings::defaultDatabasePassword())
                .toUtf8());
        while (!shell.readAllStandardOutput().contains("holding"))
            QVERIFY(shell.waitForReadyRead(10000));
        compact(m);
        QCOMPARE(
            m.t.messages.texts(),
            QStringList{QStringLiteral("压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。")});
        shell.write("COMMIT;\n.quit\n");
        shell.closeWriteChannel();
        QVERIFY(shell.waitForFinished());
        QCOMPARE(fileBytes(m.t.paths.dataFile()), bytes);
        QCOMPARE(m.content(), before);
        m.t.insert("班级", {{"班级名称", "小班"}});
        QVERIFY(m.t.dm.mainADOC.isOpen());
    }

    // A data file that is a symbolic link to a file elsewhere stays that link: the compact copy
    // takes the place of the file it points to.
    void aLinkedDataFileIsCompactedWhereItIs() {
        Maint m;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.path() + "/tazuve.ktd";
        linkDataFileTo(m, target);
        grow(m);
        const QStringList before = m.content();
        const qint64 sizeBefore = QFileInfo(target).size();
        compact(m);
        QCOMPARE(m.t.messages.lastText(), QStringLiteral("恭喜，您已经压缩数据成功！"));
        QVERIFY(QFileInfo(target).size() < sizeBefore);
        QCOMPARE(contentOfFile(target), before);
        stillLinkedTo(m, target);
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{"tazuve.ktd"});
    }

    // The compaction runs in a child process that kills itself with SIGKILL at the step; the data
    // file then opens with the same rows, and the next compaction succeeds.
    void killedAtAnyStepLeavesTheSameRows_data() {
        QTest::addColumn<int>("step");
        QTest::newRow("leftover removed") << int(compaction::Step::LeftoverRemoved);
        QTest::newRow("while exporting") << int(compaction::Step::Exporting);
        QTest::newRow("exported") << int(compaction::Step::Exported);
        QTest::newRow("checked") << int(compaction::Step::Checked);
        QTest::newRow("swapped") << int(compaction::Step::Swapped);
        QTest::newRow("reopened") << int(compaction::Step::Reopened);
    }
    void killedAtAnyStepLeavesTheSameRows() {
        QFETCH(int, step);
        Maint m;
        grow(m);
        const QStringList before = m.content();
        const QByteArray bytes = fileBytes(m.t.paths.dataFile());
        m.t.dm.closeDatabase();

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildFolder, m.t.folder());
        env.insert(kChildKillAt, QString::number(step));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"-class", "CompactionChild"});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        QCOMPARE(contentOfFile(m.t.paths.dataFile()), before);
        if (step < int(compaction::Step::Swapped)) QCOMPARE(fileBytes(m.t.paths.dataFile()), bytes);

        m.t.dm.openDatabase(m.t.paths.dataFile(), Settings::defaultDatabasePassword());
        compact(m);
        QCOMPARE(m.t.messages.lastText(), QStringLiteral("恭喜，您已经压缩数据成功！"));
        QCOMPARE(m.content(), before);
        QVERIFY(!QFileInfo::exists(m.t.paths.compactWorkFile()));
        QVERIFY(!QFileInfo::exists(Database::journalOf(m.t.paths.compactWorkFile())));
    }
};
TAZUVE_TEST(CompactionTest)

// The child of CompactionTest::killedAtAnyStepLeavesTheSameRows; skipped in a normal run.
class CompactionChild : public QObject {
    Q_OBJECT
private slots:
    void compactAndDie() {
        const QString folder = qEnvironmentVariable(kChildFolder);
        if (folder.isEmpty()) QSKIP("runs only as the child of CompactionTest");
        const int killAt = qEnvironmentVariableIntValue(kChildKillAt);
        AppPaths paths(folder);
        FixedClock clock(QDate(2024, 5, 17));
        RecordingMessages messages;
        ScriptedModalHost modal;
        ScriptedFileChooser files;
        CapturingPreviewHost preview;
        DMForm dm;
        dm.openDatabase(paths.dataFile(), Settings::defaultDatabasePassword());
        AppContext ctx(dm, clock, messages, modal, files, preview, paths);
        MaintenanceWindows w(ctx);
        QObject::connect(w.sjys.get(), &TsjysForm::stepped, [killAt](compaction::Step s) {
            if (int(s) == killAt) ::kill(::getpid(), SIGKILL);
        });
        w.sjys->BitBtn1Click();
        QFAIL("the compaction ended without reaching its step");
    }
};
TAZUVE_TEST(CompactionChild)

class CleanupTest : public QObject {
    Q_OBJECT
private slots:
    void emptiesExactlyTheRegistersAndBooks() {
        Maint m;
        m.addOperator("王老师", {"班级设置"});
        // A row in every table.
        for (const QString& table : schema::tableNames())
            if (m.t.count(table) == 0 && table == QStringLiteral("登录失败记录"))
                m.t.insert(table, {{"操作人员", "王老师"}});
            else if (m.t.count(table) == 0)
                m.t.dm.mainADOC.exec(QStringLiteral("insert into [%1] default values").arg(table));
        QHash<QString, int> before;
        for (const QString& table : schema::tableNames())
            before.insert(table, m.t.count(table));
        const QStringList emptied = {"月结",     "学生档案", "教师档案", "介绍人",        "幼儿收退费",
                                     "收据编号", "学生体检", "教工工资", "借贷登记",      "支付佣金",
                                     "其它收支", "日常工作", "幼儿考勤", "伙食费退费记录"};
        QCOMPARE(cleanup::tables(), emptied);

        for (int round = 0; round < 2; ++round) { // the second time on empty tables
            TsjqlForm& f = *m.w.sjql;
            bool closed = false;
            m.t.modal.then([&](QDialog& d) {
                f.BitBtn1->click();
                closed = !d.isVisible();
            });
            m.t.modal.exec(f);
            QVERIFY(closed);
            QCOMPARE(m.t.messages.log.size(), round + 1);
            QCOMPARE(m.t.messages.lastTitle(), QStringLiteral("提示信息"));
            QCOMPARE(m.t.messages.lastText(), QStringLiteral("数据清理完毕！"));
            for (const QString& table : schema::tableNames()) {
                // The operations log is never emptied: it gains a row per table emptied.
                const int logged = table == oplog::tableName() ? int(emptied.size()) * (round + 1) : 0;
                QCOMPARE(m.t.count(table), emptied.contains(table) ? 0 : before.value(table) + logged);
            }
        }
        QCOMPARE(m.granted("王老师"), QStringList{"班级设置"});
        // Under the progress window, table after table, with no 取消: a stop would leave half.
        QCOMPARE(m.t.progress.runs.size(), 2);
        for (const RecordingProgressHost::Run& shown : m.t.progress.runs) {
            QCOMPARE(shown.job.title, QStringLiteral("清理数据"));
            QCOMPARE(shown.texts(), QStringList{QStringLiteral("正在清理，请稍候......")});
            QVERIFY(!shown.job.cancellable);
            QCOMPARE(shown.lastPercent(), 100);
        }
    }

    // Closed months are named before their books are emptied; the closes go with them, the voided
    // receipts and the year's last receipt number stay.
    void closedMonthsAreNamedFirst() {
        Maint m;
        m.t.insert("幼儿收退费", {{"日期", "2024-03-05"}, {"合计金额", "10"}});
        m.t.insert("作废收据", {{"年份", 2024}, {"序号", 1}});
        m.t.insert("收据序号", {{"年份", 2024}, {"序号", 7}});
        for (int month : {3, 4})
            closedmonths::close(m.t.dm.mainADOC, QDate(2024, month, 1), m.t.clock.today(), "超级用户",
                                m.t.clock.now());
        TsjqlForm& f = *m.w.sjql;
        for (bool yes : {false, true}) {
            m.t.messages.clear();
            m.t.messages.answers = {yes};
            m.t.modal.then([&](QDialog&) { f.BitBtn1->click(); });
            m.t.modal.exec(f);
            QCOMPARE(m.t.messages.log.first().kind, QStringLiteral("question"));
            QCOMPARE(
                m.t.messages.log.first().text,
                QStringLiteral("账目已月结至 2024-04。清理将清除这些已月结月份的全部收支记录，并取消月结。"
                               "确定要清理吗？"));
            QCOMPARE(m.t.count("幼儿收退费"), yes ? 0 : 1);
            QCOMPARE(m.t.count("月结"), yes ? 0 : 2);
        }
        QCOMPARE(m.t.messages.lastText(), QStringLiteral("数据清理完毕！"));
        QCOMPARE(m.t.count("作废收据"), 1);
        QCOMPARE(m.t.scalar("select [序号] from [收据序号] where [年份]=2024").toInt(), 7);
    }

    void aRefusedDeleteStopsTheSequence() {
        Maint m;
        for (const QString& table : cleanup::tables())
            m.t.dm.mainADOC.exec(QStringLiteral("insert into [%1] default values").arg(table));
        m.t.refuse("delete", "介绍人", "不许删除");
        TsjqlForm& f = *m.w.sjql;
        bool open = false;
        m.t.modal.then([&](QDialog& d) {
            f.BitBtn1->click();
            open = d.isVisible();
            d.reject();
        });
        m.t.modal.exec(f);
        QVERIFY(open);
        QCOMPARE(m.t.messages.log.size(), 1);
        QCOMPARE(m.t.messages.log[0].kind, QStringLiteral("error"));
        QVERIFY(m.t.messages.lastText().contains("不许删除"));
        QCOMPARE(m.t.count("月结"), 0);
        QCOMPARE(m.t.count("学生档案"), 0);
        QCOMPARE(m.t.count("教师档案"), 0);
        for (const QString& table : cleanup::tables().mid(3))
            QCOMPARE(m.t.count(table), 1);
    }
};
TAZUVE_TEST(CleanupTest)

#include "tst_compaction.moc"
