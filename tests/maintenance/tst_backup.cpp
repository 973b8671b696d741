#include "MaintenanceFixture.h"
#include "OtherProgram.h"
#include "TemporaryHome.h"
#include "TestMain.h"

#include "core/Settings.h"
#include "maintenance/Backup.h"

#include <QAbstractProxyModel>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeView>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A backup is ours when it opens on its own with the database key and passes every check (a
// server's: pg_restore reads all of it, with every table).
FileCheck checked(const QString& path) {
    if (Database::isServerBackup(path)) {
        DataSource server;
        server.server = TestApp::testServer();
        return Database::validateServerBackup(server, path, schema::tableNames());
    }
    return Database::validateFile(path, Settings::defaultDatabasePassword(), schema::tableNames());
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// The folder of a node of the chooser's tree.
QString pathOf(TselctdirectoryForm& c, const QModelIndex& node) {
    auto* shown = static_cast<QAbstractProxyModel*>(c.ShellTreeView1->model());
    return static_cast<QFileSystemModel*>(shown->sourceModel())->filePath(shown->mapToSource(node));
}

// The names the chooser's tree shows below a folder, once read (waited for until one of them is
// readAt).
QStringList shownIn(TselctdirectoryForm& c, const QString& folder, const QString& readAt) {
    auto* shown = static_cast<QAbstractProxyModel*>(c.ShellTreeView1->model());
    auto* files = static_cast<QFileSystemModel*>(shown->sourceModel());
    QStringList names;
    for (int i = 0; i < 200 && !names.contains(readAt); ++i) {
        QTest::qWait(10);
        names.clear();
        const QModelIndex at = shown->mapFromSource(files->index(folder));
        for (int r = 0; at.isValid() && r < shown->rowCount(at); ++r)
            names << shown->index(r, 0, at).data().toString();
    }
    return names;
}

} // namespace

class BackupTest : public QObject {
    Q_OBJECT
private slots:
    void twoBackupsIntoOneFolderLeaveTheLaterCopy() {
        Umask open(0);
        Maint m;
        m.fill(3);
        const QString folder = m.t.folder() + "backup";
        TbackupForm& f = *m.w.backup;
        QCOMPARE(f.windowTitle(), QStringLiteral("数据备份"));
        for (int round = 0; round < 2; ++round) {
            if (round == 1) m.fill(1);
            f.prepare(folder);
            bool closed = false;
            m.t.modal.then([&](QDialog& d) {
                f.BitBtn1->click();
                closed = !d.isVisible() && d.result() == QDialog::Accepted;
            });
            m.t.modal.exec(f);
            QVERIFY(closed);
            QCOMPARE(m.t.messages.lastTitle(), QStringLiteral("提示信息"));
            QCOMPARE(m.t.messages.lastText(), QStringLiteral("恭喜，您已经备份数据成功！"));
        }
        QCOMPARE(entries(folder), QStringList{"tazuve.ktb"});
        const FileCheck c = checked(folder + "/tazuve.ktb");
        QVERIFY2(c.ok(), qPrintable(c.problem));
        QCOMPARE(c.rows.value("学生档案"), 4);
        QCOMPARE(c.rows.value("班级"), 2);
        // Encrypted like the data file (a server's: its own archive), and the owner's only
        // whatever the umask.
        QVERIFY(!fileBytes(folder + "/tazuve.ktb").startsWith("SQLite format 3"));
        QCOMPARE(fileBytes(folder + "/tazuve.ktb").startsWith("PGDMP"), m.t.onServer());
        QCOMPARE(modeOf(folder + "/tazuve.ktb"), 0600);
        QCOMPARE(modeOf(folder), 0700);
        // The connection stayed open throughout.
        QVERIFY(m.t.dm.mainADOC.isOpen());
        QCOMPARE(m.t.count("学生档案"), 4);
    }

    // The copy is read back on its own after it is made: a copy that does not pass (here the data
    // file took damage in a page no one has read since) is told, and the window stays.
    void aCopyThatDoesNotReadBackIsTold() {
        Maint m;
        SKIP_ON_SERVER(m.t);
        m.fill(400);
        const QString data = m.t.paths.dataFile();
        m.t.dm.closeDatabase();
        QByteArray bytes = fileBytes(data);
        // A byte of the last page, which holds children's rows: opening the file never reads it (the
        // middle of the file may be a page of the schema, which every opening reads).
        const qsizetype at = bytes.size() - 100;
        bytes[at] = char(bytes[at] ^ 0x40);
        writeBytes(data, bytes);
        m.t.dm.openDatabase(data, Settings::defaultDatabasePassword());
        TbackupForm& f = *m.w.backup;
        f.prepare(m.t.folder() + "backup");
        bool open = false;
        m.t.modal.then([&](QDialog& d) {
            f.BitBtn1->click();
            open = d.isVisible();
            d.reject();
        });
        m.t.modal.exec(f);
        QVERIFY(open);
        QCOMPARE(m.t.messages.log.size(), 2);
        QCOMPARE(m.t.messages.log[1].kind, QStringLiteral("error"));
        QVERIFY2(m.t.messages.lastText().startsWith(QStringLiteral("备份副本检查没有通过：备份副本已损坏")),
                 qPrintable(m.t.messages.lastText()));
        QCOMPARE(f.focusWidget(), f.Edit1);
        // The automatic copy at the exit likewise, told at the next sign-in.
        const QString reason = backup::makeAutomatic(*m.t.ctx);
        QVERIFY2(reason.contains(QStringLiteral("备份副本已损坏")), qPrintable(reason));
        QVERIFY(m.t.ctx->settings.backupFailure());
    }

    // Backups made while another program writes in bursts: each waits for a moment between two
    // writes and is a sound copy of that moment; the last one holds every row written.
    void backupsBesideAWriterAreSoundCopiesOfOneMoment() {
        Maint m;
        SKIP_ON_SERVER(m.t);
        m.fill(50);
        const QString data = m.t.paths.dataFile();
        const QString key = Settings::defaultDatabasePassword();
        m.t.dm.closeDatabase(); // the other program is a child: it must not inherit a connection
        OtherProgram other(data, key);
        m.t.dm.openDatabase(data, key);
        other.startBursts(40, 10);
        const QString folder = m.t.folder() + "backup";
        auto written = [&](const QString& copy) {
            Database db;
            db.setFile(copy);
            db.setKey(key);
            db.open();
            return db.select("select count(*) from [班级] where [班级名称] like '别的程序%'")
                .rows.value(0)
                .value(0)
                .toInt();
        };
        int seen = 0;
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(backup::makeManual(*m.t.ctx, folder), QString());
            const QString copy = backup::manualTarget(folder);
            QCOMPARE(backup::checkCopy(datasource::file(data, key), copy), QString());
            const int now = written(copy);
            QVERIFY(now >= seen);
            seen = now;
        }
        const OtherProgram::Bursts bursts = other.stopBursts();
        QVERIFY(bursts.written > 0);
        QCOMPARE(backup::makeManual(*m.t.ctx, folder), QString());
        QCOMPARE(written(backup::manualTarget(folder)), bursts.written);
        QCOMPARE(entries(folder), QStringList{"tazuve.ktb"});
    }

    // The copy is read through the engine's own handle of the file: the locks another connection
    // of this process holds stay, and another program still cannot write beside its transaction.
    void aBackupKeepsTheLocksOfThisProcess() {
        Maint m;
        SKIP_ON_SERVER(m.t);
        Database writer;
        writer.setFile(m.t.paths.dataFile());
        writer.setKey(Settings::defaultDatabasePassword());
        writer.open();
        Transaction holding(writer);
        writer.exec("insert into [班级] ([班级名称]) values ('未提交')");
        QCOMPARE(backup::makeManual(*m.t.ctx, m.t.folder() + "backup"), QString());
        // The engine's own shell waits for no one: a lock that went would let its write through.
        QProcess shell;
        shell.start("sqlcipher", {m.t.paths.dataFile()});
        QVERIFY2(shell.waitForStarted(), "the sqlcipher shell is needed (scripts/packages.txt)");
        shell.write(QStringLiteral("PRAGMA key='%1';\nINSERT INTO [班级] ([班级名称]) VALUES ('别的程序');\n")
                        .arg(Settings::defaultDatabasePassword())
                        .toUtf8());
        shell.closeWriteChannel();
        QVERIFY(shell.waitForFinished());
        QVERIFY2(shell.readAllStandardError().contains("locked"), "the other program wrote");
        holding.commit();
        QCOMPARE(m.t.scalar("select count(*) from [班级] where [班级名称]='别的程序'").toInt(), 0);
        // What the backup holds is what was committed when it was made.
        const FileCheck c = checked(backup::manualTarget(m.t.folder() + "backup"));
        QVERIFY2(c.ok(), qPrintable(c.problem));
        QCOMPARE(c.rows.value("班级"), 0);
    }

    // The program killed at any moment of a backup: the data file is sound and the backup is the
    // earlier copy or the new one, whole, never a part of one.
    void killedDuringBackupsLeavesWholeCopies() {
        QTemporaryDir dir;
        const QString data = dir.path() + "/data/tazuve.ktd";
        const QString key = Settings::defaultDatabasePassword();
        schema::createNewDatabase(data, key);
        {
            DMForm dm;
            dm.openDatabase(data, key);
            Transaction t(dm.mainADOC);
            Statement st = dm.mainADOC.prepare("insert into [学生档案] ([姓名],[备注]) values (:xm,:bz)");
            for (int i = 0; i < 3000; ++i) {
                st.bind("xm", QStringLiteral("儿童%1").arg(i));
                st.bind("bz", QString(200, QLatin1Char('x')));
                st.execute();
            }
            t.commit();
        }
        const QString target = dir.path() + "/backup/tazuve.ktb";
        QVERIFY(QDir().mkpath(dir.path() + "/backup"));
        QRandomGenerator random(20241221);
        for (int round = 0; round < 12; ++round) {
            int fds[2];
            QVERIFY(::pipe(fds) == 0);
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                Database db;
                db.setFile(data);
                db.setKey(key);
                db.open();
                for (;;) {
                    db.backupTo(target);
                    if (::write(fds[1], "\n", 1) != 1) ::_exit(3);
                }
            }
            ::close(fds[1]);
            // The kill falls at a random point once a first copy is through (opening the file
            // takes a while on a busy machine), most often in the middle of a later one.
            char done;
            QCOMPARE(::read(fds[0], &done, 1), ssize_t(1));
            QTest::qSleep(int(random.bounded(0, 60)));
            ::kill(pid, SIGKILL);
            int status = 0;
            ::waitpid(pid, &status, 0);
            ::close(fds[0]);
            QVERIFY(WIFSIGNALED(status));
            const FileCheck copy = checked(target);
            QVERIFY2(copy.ok(), qPrintable(copy.problem));
            QCOMPARE(copy.rows.value("学生档案"), 3000);
            const FileCheck live = checked(data);
            QVERIFY2(live.ok(), qPrintable(live.problem));
        }
    }

    void newDataFileAndSettingsAreTheOwnersOnly() {
        Umask open(0);
        QTemporaryDir dir;
        schema::createNewDatabase(dir.path() + "/data/tazuve.ktd", Settings::defaultDatabasePassword());
        QCOMPARE(modeOf(dir.path() + "/data"), 0700);
        QCOMPARE(modeOf(dir.path() + "/data/tazuve.ktd"), 0600);
        Settings settings(dir.path() + "/tazuvell.INI");
        settings.setInputMethod("pinyin");
        QCOMPARE(modeOf(dir.path() + "/tazuvell.INI"), 0600);
    }

    void aFolderThatCannotBeMadeIsTold() {
        Maint m;
        const QString folder = m.t.folder() + "no/such/folder";
        TbackupForm& f = *m.w.backup;
        f.prepare(folder);
        bool open = false;
        m.t.modal.then([&](QDialog& d) {
            f.BitBtn1->click();
            open = d.isVisible();
        });
        m.t.modal.exec(f);
        QVERIFY(open);
        QCOMPARE(m.t.messages.log.size(), 1);
        QCOMPARE(m.t.messages.log[0].kind, QStringLiteral("error"));
        QVERIFY2(m.t.messages.lastText().startsWith("备份失败："), qPrintable(m.t.messages.lastText()));
        QVERIFY(m.t.messages.lastText().contains("no/such/folder"));
        QVERIFY(!QFileInfo::exists(m.t.folder() + "no"));
    }

    void folderChooserFillsTheBoxOrLeavesIt() {
        Maint m;
        const QString start = m.t.folder() + "backup";
        const QString chosen = m.t.folder() + "data";
        QDir().mkpath(chosen);
        TbackupForm& f = *m.w.backup;
        f.prepare(start);
        QString chooserTitle;
        m.t.modal.then([&](QDialog&) {
            f.BitBtn2->click(); // 确定
            QCOMPARE(f.Edit1->text(), chosen);
            f.BitBtn2->click(); // 取消
            QCOMPARE(f.Edit1->text(), chosen);
            f.reject();
        });
        m.t.modal.then([&](QDialog& d) {
            auto& c = static_cast<TselctdirectoryForm&>(d);
            chooserTitle = d.windowTitle();
            c.selectFolder(chosen);
            c.BitBtn1->click();
        });
        m.t.modal.then([&](QDialog& d) {
            auto& c = static_cast<TselctdirectoryForm&>(d);
            c.selectFolder(m.t.folder());
            c.BitBtn2->click();
        });
        m.t.modal.exec(f);
        QCOMPARE(chooserTitle, QStringLiteral("硬盘备份路径选择"));
        QCOMPARE(m.t.modal.shown, QStringList({"TbackupForm", "TselctdirectoryForm", "TselctdirectoryForm"}));
    }

    // The chooser opens on the folder of the box, also when it lies in a hidden folder (the
    // program's own backup folder does), with the home folder, the documents and every drive of
    // the user as places; other hidden folders stay out of the tree.
    void folderChooserStartsAtTheFolderWithThePlaces() {
        TemporaryHome home;
        const QString own = home.path() + "/.local/share/tazuvell/backup";
        for (const QString& f : {own, home.path() + "/.cache/x", home.path() + "/media/U盘"})
            QVERIFY(QDir().mkpath(f));
        Maint m;
        TselctdirectoryForm& c = *m.w.selctdirectory;
        c.setMountFolders({home.path() + "/media"});
        c.prepare(own);
        c.show();
        QStringList places;
        for (int i = 0; i < c.ListBox1->count(); ++i)
            places << c.ListBox1->item(i)->text();
        QCOMPARE(places, (QStringList{"主文件夹", "文档", "U盘", "计算机"}));
        QCOMPARE(c.Edit1->text(), own);
        QTRY_COMPARE(pathOf(c, c.ShellTreeView1->currentIndex()), own);
        const QStringList inHome = shownIn(c, home.path(), "media");
        QVERIFY2(inHome.contains(".local") && inHome.contains("Documents") && !inHome.contains(".cache"),
                 qPrintable(inHome.join(",")));

        // A place clicked: its folder is chosen.
        c.ListBox1->itemClicked(c.ListBox1->item(2));
        QCOMPARE(c.Edit1->text(), home.path() + "/media/U盘");
        QTRY_COMPARE(pathOf(c, c.ShellTreeView1->currentIndex()), home.path() + "/media/U盘");
        c.hide();
        QVERIFY(m.t.messages.log.isEmpty());
    }

    // A folder may be typed: a hidden one is taken as it is, a new one made (for this user only)
    // once the operator agrees; a file is refused.
    void folderChooserTakesATypedFolder() {
        TemporaryHome home;
        const QString hidden = home.path() + "/.备份";
        QVERIFY(QDir().mkpath(hidden));
        Maint m;
        TselctdirectoryForm& c = *m.w.selctdirectory;
        int accepted = 0;
        connect(&c, &QDialog::accepted, this, [&] { ++accepted; });
        c.prepare(home.path());
        c.Edit1->setText(hidden);
        QTest::keyClick(c.Edit1, Qt::Key_Return);
        QTRY_COMPARE(pathOf(c, c.ShellTreeView1->currentIndex()), hidden);
        c.BitBtn1->click();
        QCOMPARE(accepted, 1);
        QCOMPARE(c.selectedFolder(), hidden);

        const QString fresh = home.path() + "/U盘/幼儿园备份";
        c.Edit1->setText(fresh);
        m.t.messages.answers = {false, true};
        c.BitBtn1->click();
        QCOMPARE(accepted, 1);
        QVERIFY(!QFileInfo::exists(fresh));
        c.BitBtn1->click();
        QCOMPARE(accepted, 2);
        QVERIFY(QFileInfo(fresh).isDir());
        QCOMPARE(modeOf(fresh), 0700);
        QCOMPARE(m.t.messages.texts(),
                 QStringList(2, QStringLiteral("文件夹“%1”还没有，现在新建吗？").arg(fresh)));

        QFile file(home.path() + "/a.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        c.Edit1->setText(file.fileName());
        c.BitBtn1->click();
        QCOMPARE(accepted, 2);
        QCOMPARE(m.t.messages.lastText(),
                 QStringLiteral("“%1”不是文件夹，请另选一个！").arg(file.fileName()));
    }

    void automaticBackupOneFilePerDay() {
        Umask open(0);
        Maint m(QDate(2024, 3, 15));
        m.fill(1);
        const QString folder = m.t.ctx->settings.autoBackupFolder();
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(backup::makeAutomatic(*m.t.ctx), QString());
        m.fill(1);
        QCOMPARE(backup::makeAutomatic(*m.t.ctx), QString());
        QCOMPARE(entries(folder), QStringList{"tazuve240315.ktb"});
        QCOMPARE(checked(folder + "/tazuve240315.ktb").rows.value("学生档案"), 2);
        QCOMPARE(modeOf(folder), 0700);
        QCOMPARE(modeOf(folder + "/tazuve240315.ktb"), 0600);
        QVERIFY(m.t.messages.log.isEmpty());
        QVERIFY(!m.t.ctx->settings.backupFailure());
    }

    void expiry_data() {
        QTest::addColumn<QDate>("created");
        QTest::addColumn<bool>("expired");
        // Today is 20 March: today − 15 days is 5 March.
        QTest::newRow("4 March") << QDate(2024, 3, 4) << true;
        QTest::newRow("5 March") << QDate(2024, 3, 5) << false;
        QTest::newRow("today") << QDate(2024, 3, 20) << false;
        QTest::newRow("last year") << QDate(2023, 3, 20) << true;
    }
    void expiry() {
        QFETCH(QDate, created);
        QFETCH(bool, expired);
        QCOMPARE(backup::expired(created, QDate(2024, 3, 20)), expired);
    }

    // The files are made now; the Clock moves today 15 and 16 days past their creation day. Only
    // the copies the program names itself go: a copy made by hand, the manual backup or a name
    // that merely looks alike stays.
    void retentionDeletesItsOwnCopiesAfterFifteenDays() {
        Maint m;
        const QString folder = m.t.ctx->settings.autoBackupFolder();
        QVERIFY(QDir().mkpath(folder + "/tazuve240102.ktb"));
        const QStringList others{"hand.KTB",         "mine.ktb",          "notes.txt",        "tazuve.ktb",
                                 "tazuve240101.KTB", "tazuve2401011.ktb", "xtazuve240101.ktb"};
        for (const QString& name : others + QStringList{"tazuve240101.ktb", "tazuve231201.ktb"})
            writeBytes(folder + "/" + name, "x");
        // A copy with an old modification time was still created today.
        QFile old(folder + "/tazuve231201.ktb");
        QVERIFY(old.open(QIODevice::ReadWrite));
        QVERIFY(
            old.setFileTime(QDateTime::currentDateTimeUtc().addDays(-40), QFileDevice::FileModificationTime));
        old.close();
        const QDate created = backup::createdOn(QFileInfo(folder + "/mine.ktb"));
        QCOMPARE(created, QDateTime::currentDateTimeUtc().date());

        m.t.clock.setToday(created.addDays(15));
        QCOMPARE(backup::makeAutomatic(*m.t.ctx), QString());
        const QString day15 = backup::automaticName(created.addDays(15));
        QStringList kept =
            others + QStringList{"tazuve240102.ktb", day15, "tazuve240101.ktb", "tazuve231201.ktb"};
        kept.sort();
        QCOMPARE(entries(folder), kept);

        m.t.clock.setToday(created.addDays(16));
        QCOMPARE(backup::makeAutomatic(*m.t.ctx), QString());
        // day15's copy was created today too; the copy just made always stays; a folder is no copy.
        kept = others + QStringList{"tazuve240102.ktb", backup::automaticName(created.addDays(16))};
        kept.sort();
        QCOMPARE(entries(folder), kept);
        QVERIFY(m.t.messages.log.isEmpty());
    }

    void aFailedAutomaticBackupIsToldOnceAtTheNextSignIn() {
        Maint m;
        writeBytes(m.t.folder() + "blocked", "a file where the folder's parent should be");
        m.t.ctx->settings.setAutoBackupFolder(m.t.folder() + "blocked/vtbak");
        const QString reason = backup::makeAutomatic(*m.t.ctx);
        QVERIFY(!reason.isEmpty());
        QVERIFY(m.t.messages.log.isEmpty()); // the exit stays silent
        const auto failure = m.t.ctx->settings.backupFailure();
        QVERIFY(failure);
        QCOMPARE(failure->folder, m.t.folder() + "blocked/vtbak");
        QCOMPARE(failure->reason, reason);

        // What another run reads from the settings file.
        Settings again(m.t.paths.settingsFile());
        QVERIFY(again.backupFailure());
        QCOMPARE(modeOf(m.t.paths.settingsFile()), 0600);

        backup::tellFailure(*m.t.ctx);
        backup::tellFailure(*m.t.ctx);
        QCOMPARE(m.t.messages.log.size(), 1);
        QCOMPARE(m.t.messages.log[0].kind, QStringLiteral("warning"));
        QVERIFY(m.t.messages.lastText().contains(m.t.folder() + "blocked/vtbak"));
        QVERIFY(m.t.messages.lastText().contains(reason));
        QVERIFY(!again.backupFailure());
    }
};
TAZUVE_TEST(BackupTest)

#include "tst_backup.moc"
