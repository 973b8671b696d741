/*
 * Restores backups through the restore window and checks both outcomes: a good file brings back
 * the rows of its moment, and a refused one leaves the data as it was. The pattern is to fill the
 * database, make or spoil a backup, record the content, change the data, restore, and compare with
 * what was recorded. Some tests need a data file and others a database server; each asks its Maint
 * which one it runs on and skips itself if it is the wrong kind. The remaining tests run on both.
 * After a restore the same connection is used again, because the program has to go on working
 * without a restart.
 */
#include "MaintenanceFixture.h"
#include "TestMain.h"

#include "core/Settings.h"
#include "maintenance/Backup.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// Hidden files are listed too, so a leftover work file or journal can't go unnoticed, and sorting
// by name lets two listings be compared directly.
QStringList dataFolder(TestApp& t) {
    return QDir(t.folder() + "data").entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Restores from file through the window; true when the window closed after it.
bool restoreThroughWindow(Maint& m, const QString& file) {
    TrestoreForm& f = *m.w.restore;
    f.prepare(file);
    return pressIn(m, f, f.BitBtn1);
}

} // namespace

class RestoreTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once and then badFilesAreRefused once for each row, each time with a new
    // Maint. The column names must match those given to QFETCH.
    void badFilesAreRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // Four rows share this reason. Without the right key an encrypted file can't be told from
        // random bytes, so a wrong key, junk and an unencrypted database all end in the same
        // answer.
        const QString notOurs = "不是本系统的数据文件";
        QTest::newRow("empty") << "empty"
                               << "文件是空的";
        QTest::newRow("truncated") << "truncated"
                                   << "文件已损坏";
        QTest::newRow("random bytes") << "random bytes" << notOurs;
        QTest::newRow("plain SQLite") << "plain SQLite" << notOurs;
        QTest::newRow("other key") << "other key" << notOurs;
        QTest::newRow("flipped byte") << "flipped byte"
                                      << "文件已损坏";
        QTest::newRow("default folder") << "default folder"
                                        << "是一个文件夹";
        QTest::newRow("missing") << "missing"
                                 << "不存在";
        QTest::newRow("another program's file") << "another program's file" << notOurs;
        QTest::newRow("tables missing") << "tables missing"
                                        << "缺少数据表";
        QTest::newRow("a server's backup") << "server backup"
                                           << "数据库服务器";
    }
    void badFilesAreRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        Maint m;
        SKIP_ON_SERVER(m.t);
        m.fill(40);
        const QString key = Settings::defaultDatabasePassword();
        QTemporaryDir elsewhere;
        const QString file = elsewhere.path() + "/chosen.ktb";
        QString chosen = file;
        // A sound backup of the filled database is the raw material for the truncated, flipped and
        // server cases, so each differs from a good file only by the damage done below.
        m.t.dm.mainADOC.backupTo(elsewhere.path() + "/real.ktb");
        const QByteArray real = fileBytes(elsewhere.path() + "/real.ktb");
        // With more than 8192 bytes, the cut and the flipped byte at the middle lie beyond the
        // first 4096 bytes. The start of the file stays whole, and the damage has to be found
        // further in.
        QVERIFY(real.size() > 8192);
        if (kind == "empty") {
            writeBytes(file, {});
        } else if (kind == "truncated") {
            // The extra 100 bytes make the cut fall inside a page: 102400 bytes become 51300,
            // which is no multiple of 4096.
            writeBytes(file, real.left(real.size() / 2 + 100));
        } else if (kind == "random bytes") {
            QByteArray junk(64 * 1024, Qt::Uninitialized);
            for (char& c : junk)
                c = char(QRandomGenerator::global()->generate());
            writeBytes(file, junk);
        } else if (kind == "plain SQLite") {
            // Our own tables and id, only not encrypted (the engine's own shell writes it unkeyed).
            QProcess shell;
            shell.start("sqlcipher", {file});
            QVERIFY2(shell.waitForStarted(), "the sqlcipher shell is needed (scripts/packages.txt)");
            shell.write(QStringLiteral("PRAGMA application_id=%1;\n").arg(kApplicationId).toUtf8());
            shell.write(schema::newDatabaseStatements("x").join("\n").toUtf8());
            // The shell reads statements until its input ends. Without this it would wait for
            // more, and waitForFinished would time out.
            shell.closeWriteChannel();
            QVERIFY(shell.waitForFinished());
            QCOMPARE(shell.exitCode(), 0);
            // The 16 bytes include the closing null, hence the explicit length. An encrypted file
            // doesn't begin with this text, so the check proves that the case is what it claims to
            // be.
            QVERIFY(fileBytes(file).startsWith(QByteArray("SQLite format 3\0", 16)));
        } else if (kind == "other key") {
            schema::createNewDatabase(file, "another key");
        } else if (kind == "flipped byte") {
            QByteArray b = real;
            // The exclusive or changes exactly one bit, so the byte differs whatever it was: 0x40
            // becomes 0x41, and 0x41 becomes 0x40.
            b[b.size() / 2] = char(b[b.size() / 2] ^ 0x01);
            writeBytes(file, b);
        } else if (kind == "default folder") {
            QVERIFY(backup::makeManual(*m.t.ctx, m.t.paths.backupFolder()).isEmpty());
            chosen = m.t.paths.backupFolder();
        } else if (kind == "missing") {
            chosen = elsewhere.path() + "/nothing.ktb";
        } else if (kind == "another program's file") {
            // The key and the table are the same as in the "tables missing" case. Only the
            // application_id set afterwards differs, and it must be judged before the tables, as
            // the expected reasons show.
            Database::createFile(file, key, {"CREATE TABLE [班级]([班级名称] TEXT);"});
            Database other;
            other.setFile(file);
            other.setKey(key);
            other.open();
            other.exec("PRAGMA application_id=1234");
        } else if (kind == "tables missing") {
            Database::createFile(file, key, {"CREATE TABLE [班级]([班级名称] TEXT);"});
        } else if (kind == "server backup") {
            // PGDMP opens a PostgreSQL dump in its custom format. The length is given because the
            // literal holds a null byte, which would otherwise end it. What follows is no dump at
            // all, so the file has to be recognised by its start.
            writeBytes(file, QByteArray("PGDMP\x01\x0e\x00\x04\x08\x01\x01", 12) + real.left(4096));
        }
        // These are taken after the bad file is made, because making it may itself write files, as
        // makeManual does in the folder case. What differs later can then only come from the
        // refused restore.
        const QByteArray before = fileBytes(m.t.paths.dataFile());
        const QStringList content = m.content();
        const QStringList files = dataFolder(m.t);

        QVERIFY(!restoreThroughWindow(m, chosen));
        // A refusal is told once, as an error, and the window stays open.
        QCOMPARE(m.t.messages.log.size(), 1);
        QCOMPARE(m.t.messages.log[0].kind, QStringLiteral("error"));
        QCOMPARE(m.t.messages.log[0].title, QStringLiteral("提示信息"));
        QVERIFY2(m.t.messages.lastText().startsWith("恢复失败："), qPrintable(m.t.messages.lastText()));
        QVERIFY2(m.t.messages.lastText().contains(reason), qPrintable(m.t.messages.lastText()));
        QCOMPARE(fileBytes(m.t.paths.dataFile()), before);
        QCOMPARE(dataFolder(m.t), files);
        // The program goes on working on the same data.
        QVERIFY(m.t.dm.mainADOC.isOpen());
        QCOMPARE(m.content(), content);
        m.t.insert("班级", {{"班级名称", "小班"}});
        // One class was there from fill and one was just added, so the connection still writes as
        // well as reads.
        QCOMPARE(m.t.count("班级"), 2);
    }

    void emptyNameAndTheDataFileItselfAreRefused() {
        Maint m;
        // Blanks alone count as no name. The focus goes back to the name field so that the user
        // can type at once.
        QVERIFY(!restoreThroughWindow(m, "   "));
        QCOMPARE(m.t.messages.lastText(), QStringLiteral("还原文件名称不能为空！"));
        QCOMPARE(m.w.restore->focusWidget(), m.w.restore->Edit1);
        // Restoring the data file onto itself would make it both source and target, so it is
        // refused with the usual failure text, and the connection stays open.
        QVERIFY(!restoreThroughWindow(m, m.t.paths.dataFile()));
        QVERIFY(m.t.messages.lastText().startsWith("恢复失败："));
        QCOMPARE(m.t.messages.log.size(), 2);
        QVERIFY(m.t.dm.mainADOC.isOpen());
    }

    void aRealBackupBringsBackThatMoment() {
        // With a umask of 0 the system takes no permission bits away, so the 0600 checked below
        // must have been set by the program itself. It comes before Maint so that it covers the
        // files created there too.
        Umask open(0);
        Maint m;
        SKIP_ON_SERVER(m.t);
        m.fill(5);
        QVERIFY(backup::makeManual(*m.t.ctx, m.t.paths.backupFolder()).isEmpty());
        const QStringList momentA = m.content();
        // Rows are added, deleted and changed, so a restore that only put back missing rows, or
        // only overwrote existing ones, would not reach momentA.
        m.fill(2);
        m.t.dm.mainADOC.exec("delete from [班级] where [编号]=1");
        m.t.dm.mainADOC.exec("update [幼儿收退费] set [合计金额]=1");
        const QStringList momentB = m.content();
        QVERIFY(momentA != momentB);

        // The file is chosen in the file dialog, which starts in the backup folder.
        TrestoreForm& f = *m.w.restore;
        f.prepare(m.t.paths.backupFolder());
        m.t.files.answers = {m.t.paths.backupFolder() + "/tazuve.ktb"};
        bool closed = false;
        // Whether the window closed is noted inside the step, because after exec() it is hidden in
        // either case. The step has to be set before exec(), which doesn't return until the window
        // is done.
        m.t.modal.then([&](QDialog& d) {
            f.BitBtn2->click();
            QCOMPARE(f.Edit1->text(), m.t.paths.backupFolder() + "/tazuve.ktb");
            f.BitBtn1->click();
            closed = !d.isVisible();
        });
        m.t.modal.exec(f);
        QCOMPARE(m.t.files.lastDir, m.t.paths.backupFolder());
        QVERIFY(closed);
        QCOMPARE(m.t.messages.lastText(), QStringLiteral("恭喜，您已经恢复数据成功！"));
        QVERIFY(m.t.dm.mainADOC.isOpen());
        QCOMPARE(m.content(), momentA);
        QCOMPARE(modeOf(m.t.paths.dataFile()), 0600);
        // The data file as it was stays beside it.
        {
            // A connection of its own reads the safety copy, and it ends with this block, before
            // the second restore below writes a new copy under the same name.
            Database safety;
            safety.setFile(m.t.paths.restoreSafetyFile());
            safety.setKey(Settings::defaultDatabasePassword());
            safety.open();
            QCOMPARE(Maint::contentOf(safety), momentB);
        }
        // Datasets read the restored rows.
        m.t.dm.ADODS_xsda.open();
        // Five pupils, not seven: the two added after the backup are gone.
        QCOMPARE(m.t.dm.ADODS_xsda.recordCount(), 5);
        m.t.dm.ADODS_xsda.close();

        // An automatic copy restores as well; one safety copy only, and nothing else left behind.
        m.fill(1);
        QVERIFY(backup::makeAutomatic(*m.t.ctx).isEmpty());
        const QStringList momentC = m.content();
        m.t.dm.mainADOC.exec("delete from [学生档案]");
        // The name of an automatic copy carries the day as two digits each of year, month and day,
        // here 17 May 2024.
        QVERIFY(restoreThroughWindow(m, m.t.ctx->settings.autoBackupFolder() + "/tazuve240517.ktb"));
        QCOMPARE(m.content(), momentC);
        QCOMPARE(dataFolder(m.t), QStringList({"tazuve-before-restore.ktd", "tazuve.ktd"}));
    }

    // A backup made by an earlier version, before attendance existed, is restored and gets the
    // tables and rights added since.
    void aBackupOfAnEarlierVersionIsBroughtUpToDate() {
        Maint m;
        m.fill(3);
        m.addOperator("王老师", {"班级设置"});
        m.t.makeEarlierVersion();
        QTemporaryDir elsewhere;
        const QString file = elsewhere.path() + "/old.ktb";
        // The copy is taken while the database is still in its earlier form. Whatever the
        // reopening below changes touches the live data and not this file, so the restore has to
        // bring the old tables up to date itself.
        m.t.dm.mainADOC.backupTo(file);
        m.t.dm.closeDatabase();
        m.t.dm.openDatabase(m.t.source());
        m.t.dm.mainADOC.exec("delete from [学生档案]");

        QVERIFY(restoreThroughWindow(m, file));
        QCOMPARE(m.t.messages.lastText(), QStringLiteral("恭喜，您已经恢复数据成功！"));
        QCOMPARE(m.t.count("学生档案"), 3);
        // A count of 0 means that the table exists and is empty; if it were missing, the query
        // would fail. The operator likewise gets a row for the new function, but with the right
        // not granted.
        QCOMPARE(m.t.count("幼儿考勤"), 0);
        QCOMPARE(m.t.scalar("select count(*) from [工作人员操作权限] where [操作人员]='王老师' and "
                            "[系统功能名称]='幼儿考勤' and [操作权限]=0")
                     .toInt(),
                 1);
    }

    // A data file that is a symbolic link to a file elsewhere stays that link: the backup takes
    // the place of the file it points to, and the safety copy holds what that file held.
    void aLinkedDataFileIsRestoredWhereItIs() {
        Maint m;
        SKIP_ON_SERVER(m.t);
        QTemporaryDir elsewhere;
        const QString target = elsewhere.path() + "/tazuve.ktd";
        // The link is made before the data is filled in, so the rows and the backup already come
        // from the file it points to.
        linkDataFileTo(m, target);
        m.fill(5);
        QVERIFY(backup::makeManual(*m.t.ctx, m.t.paths.backupFolder()).isEmpty());
        const QStringList backedUp = m.content();
        m.t.dm.mainADOC.exec("delete from [学生档案]");
        const QStringList beforeRestore = m.content();
        QVERIFY(restoreThroughWindow(m, m.t.paths.backupFolder() + "/tazuve.ktb"));
        QCOMPARE(m.t.messages.lastText(), QStringLiteral("恭喜，您已经恢复数据成功！"));
        QCOMPARE(m.content(), backedUp);
        QCOMPARE(modeOf(target), 0600);
        Database safety;
        safety.setFile(m.t.paths.restoreSafetyFile());
        safety.setKey(Settings::defaultDatabasePassword());
        safety.open();
        QCOMPARE(Maint::contentOf(safety), beforeRestore);
        stillLinkedTo(m, target);
        // No work file or safety copy may stay in the folder of the linked file.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{"tazuve.ktd"});
    }

    // The journal belongs to the old file: rolled back into it (the safety copy), never onto the
    // restored one, which a stale journal would corrupt.
    void aJournalLeftByACrashStaysWithTheOldFile() {
        Maint m;
        SKIP_ON_SERVER(m.t);
        m.fill(60);
        QVERIFY(backup::makeManual(*m.t.ctx, m.t.paths.backupFolder()).isEmpty());
        const QStringList backedUp = m.content();
        m.fill(5);
        const QStringList beforeCrash = m.content();
        // The program's connection is open and idle while the other program dies.
        crashMidWrite(m.t.paths.dataFile(), Settings::defaultDatabasePassword());

        QVERIFY(restoreThroughWindow(m, m.t.paths.backupFolder() + "/tazuve.ktb"));
        QCOMPARE(m.content(), backedUp);
        // A journal left under this name would be taken by SQLite for one of the restored file and
        // rolled back into it at the next opening.
        QVERIFY(!QFileInfo::exists(Database::journalOf(m.t.paths.dataFile())));
        // Closed first, so that the check reads the file as it lies on the disk, with no
        // connection of the program holding it.
        m.t.dm.closeDatabase();
        const FileCheck restored = Database::validateFile(
            m.t.paths.dataFile(), Settings::defaultDatabasePassword(), schema::tableNames());
        QVERIFY2(restored.ok(), qPrintable(restored.problem));
        Database safety;
        safety.setFile(m.t.paths.restoreSafetyFile());
        safety.setKey(Settings::defaultDatabasePassword());
        safety.open();
        // The safety copy equals the state before the crash, not a half-written one: the journal's
        // rollback was finished in it.
        QCOMPARE(Maint::contentOf(safety), beforeCrash);
    }

    // On a server the backup's rows take the place of every table's in one transaction: another
    // computer reads the old rows until all of it is in, and keys given out since are never
    // given again.
    void aServerBackupBringsBackThatMoment() {
        Umask open(0);
        Maint m;
        if (!m.t.onServer()) QSKIP("a server's backup");
        m.fill(5);
        QVERIFY(backup::makeManual(*m.t.ctx, m.t.paths.backupFolder()).isEmpty());
        const QString file = m.t.paths.backupFolder() + "/tazuve.ktb";
        QCOMPARE(modeOf(file), 0600);
        const QStringList momentA = m.content();
        m.fill(2);
        m.t.dm.mainADOC.exec("delete from [班级] where [编号]=1");
        m.t.dm.mainADOC.exec("update [幼儿收退费] set [合计金额]=1");
        m.addOperator("王老师", {"班级设置"});
        // This row is newer than the backup and vanishes with the restore, yet its key stays used.
        // If the backup ended at key 5 and this one got 8, the next pupil must get 9 or more, not
        // 6.
        const qint64 highest = m.t.insert("学生档案", {{"姓名", "最后一个"}});
        QVERIFY(m.content() != momentA);

        DMForm other;
        // Opened before the restore and not reopened, this stands for another computer, which must
        // find the restored rows over its existing connection.
        other.openDatabase(m.t.source());
        QVERIFY(restoreThroughWindow(m, file));
        QCOMPARE(m.t.messages.lastText(), QStringLiteral("恭喜，您已经恢复数据成功！"));
        QCOMPARE(m.content(), momentA);
        QCOMPARE(Maint::contentOf(other.mainADOC), momentA);
        // The operator was added after the backup, so none of his rights may outlive the restore.
        QCOMPARE(m.granted("王老师"), QStringList());
        QVERIFY(m.t.insert("学生档案", {{"姓名", "恢复以后"}}) > highest);
        m.t.dm.ADODS_xsda.open();
        // Five from the backup and the one inserted just above.
        QCOMPARE(m.t.dm.ADODS_xsda.recordCount(), 6);
        m.t.dm.ADODS_xsda.close();
        // Nothing was written beside the data folder: the server holds the data.
        QVERIFY(dataFolder(m.t).isEmpty());
    }

    void badServerBackupsAreRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << "empty"
                               << "不是数据库服务器的备份";
        QTest::newRow("cut off") << "cut off"
                                 << "不是数据库服务器的备份";
        QTest::newRow("random bytes") << "random bytes"
                                      << "不是数据库服务器的备份";
        QTest::newRow("a data file's backup") << "file backup"
                                              << "不是数据库服务器的备份";
        QTest::newRow("tables missing") << "tables missing"
                                        << "没有数据表[学生体检]";
    }
    // Each case hands the server a file that it can't load as a whole. The load must then leave no
    // trace, even where part of the file is readable.
    void badServerBackupsAreRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        Maint m;
        if (!m.t.onServer()) QSKIP("a server's backups");
        m.fill(200);
        QTemporaryDir elsewhere;
        const QString file = elsewhere.path() + "/chosen.ktb";
        m.t.dm.mainADOC.backupTo(elsewhere.path() + "/real.ktb");
        const QByteArray real = fileBytes(elsewhere.path() + "/real.ktb");
        if (kind == "empty") {
            writeBytes(file, {});
        } else if (kind == "cut off") {
            // Two thirds keep the start of a real backup and lose its end: of 3000 bytes, 2000
            // stay. A look at the first bytes alone would let it through.
            writeBytes(file, real.left(real.size() * 2 / 3));
        } else if (kind == "random bytes") {
            QByteArray junk(64 * 1024, Qt::Uninitialized);
            for (char& c : junk)
                c = char(QRandomGenerator::global()->generate());
            writeBytes(file, junk);
        } else if (kind == "file backup") {
            schema::createNewDatabase(file, Settings::defaultDatabasePassword());
        } else if (kind == "tables missing") {
            DataSource another = m.t.source();
            // The table is dropped in a second, empty database, so that the data being compared
            // stays complete and only the backup lacks it.
            another.server = m.t.emptyServerDatabase();
            schema::setUpServer(another);
            Database db;
            db.setSource(another);
            db.open();
            db.exec("drop table [学生体检]");
            db.backupTo(file);
        }
        const QStringList content = m.content();
        // This operator is newer than the file. Had the load replaced the rows before failing, he
        // would be gone, and the comparison with withOperator would show it.
        m.addOperator("在恢复前", {});
        const QStringList withOperator = m.content();
        QVERIFY(!restoreThroughWindow(m, file));
        QCOMPARE(m.t.messages.log.size(), 1);
        QVERIFY2(m.t.messages.lastText().startsWith("恢复失败："), qPrintable(m.t.messages.lastText()));
        QVERIFY2(m.t.messages.lastText().contains(reason), qPrintable(m.t.messages.lastText()));
        QCOMPARE(m.content(), withOperator);
        // A transaction left open by the failed load would take in the insert that follows, and it
        // would be lost with the rollback.
        QVERIFY(!m.t.dm.mainADOC.inTransaction());
        m.t.insert("班级", {{"班级名称", "小班"}});
        QCOMPARE(m.t.count("班级"), 2);
        Q_UNUSED(content);
    }
};
TAZUVE_TEST(RestoreTest)

#include "tst_restore.moc"
