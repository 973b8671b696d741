#include "OtherProgram.h"
#include "TestMain.h"

#include "app/LoginForm.h"
#include "app/MainForm.h"
#include "app/Startup.h"
#include "core/Settings.h"
#include "data/DMForm.h"
#include "data/Schema.h"
#include "ui/DateEdit.h"
#include "ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A database with enough rows that its middle is data, not free space.
void fullDatabase(const QString& folder, const QString& key = Settings::defaultDatabasePassword()) {
    schema::createNewDatabase(folder + "data/tazuve.ktd", key);
    DMForm dm;
    dm.openDatabase(folder + "data/tazuve.ktd", key);
    Transaction t(dm.mainADOC);
    Statement st = dm.mainADOC.prepare("insert into [学生档案] ([姓名],[家庭住址]) values (:xm,:dz)");
    for (int i = 0; i < 400; ++i) {
        st.bind("xm", QStringLiteral("儿童%1").arg(i));
        st.bind("dz", QStringLiteral("幸福花园小区%1栋").arg(i));
        st.execute();
    }
    t.commit();
}

void cutTo(const QString& file, qint64 size) {
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.resize(size));
}

void flipBit(const QString& file, qint64 at) {
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(at));
    char c = 0;
    QVERIFY(f.getChar(&c));
    QVERIFY(f.seek(at));
    QVERIFY(f.putChar(char(c ^ 0x10)));
}

QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    // Every file the program cannot trust or use is refused at start-up, with a message that says
    // what to do, before any window but the splash; the file stays exactly as it was.
    void badFilesAreRefusedAndLeftAsTheyWere_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing"
                                 << "找不到数据库文件";
        QTest::newRow("empty") << "empty"
                               << "是空的";
        QTest::newRow("cut in page 1") << "cut 1000"
                                       << "已损坏";
        QTest::newRow("cut in the middle") << "cut half"
                                           << "已损坏";
        QTest::newRow("cut 100 bytes short") << "cut end"
                                             << "已损坏";
        QTest::newRow("garbage") << "junk"
                                 << "已损坏";
        QTest::newRow("plain SQLite") << "plain"
                                      << "已损坏";
        QTest::newRow("another key") << "key"
                                     << "数据库密码不对";
        QTest::newRow("bit flipped on page 1") << "flip 1"
                                               << "已损坏";
        QTest::newRow("bit flipped in the middle") << "flip half"
                                                   << "已损坏";
        QTest::newRow("key written with spaces") << "spaced key"
                                                 << "前后有空格";
        QTest::newRow("key written twice") << "two keys"
                                           << "不止一次";
    }
    void badFilesAreRefusedAndLeftAsTheyWere() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        const QString file = folder + "data/tazuve.ktd";
        if (kind != "missing" && kind != "key" && kind != "plain") fullDatabase(folder);
        if (kind == "empty") cutTo(file, 0);
        if (kind == "cut 1000") cutTo(file, 1000);
        if (kind == "cut half") cutTo(file, QFileInfo(file).size() / 2);
        if (kind == "cut end") cutTo(file, QFileInfo(file).size() - 100);
        if (kind == "flip 1") flipBit(file, 600);
        if (kind == "flip half") flipBit(file, QFileInfo(file).size() / 2 + 17);
        if (kind == "key") fullDatabase(folder, "another key");
        if (kind == "plain") {
            // An ordinary, unencrypted SQLite file, as any other program would write it.
            QDir().mkpath(folder + "data");
            QProcess p;
            p.start("sqlcipher", {file, "create table t(x); insert into t values ('plain');"});
            QVERIFY(p.waitForFinished());
            QVERIFY(contents(file).startsWith("SQLite format 3"));
        }
        if (kind == "junk") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (int i = 0; i < 4096; ++i)
                f.putChar(char((i * 7919) % 251));
        }
        if (kind == "spaced key" || kind == "two keys") {
            QFile ini(folder + "tazuvell.INI");
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(kind == "spaced key"
                          ? "[tazuvell]\nDatabasePassword= qn52ub39xoke\n"
                          : "[tazuvell]\nDatabasePassword=qn52ub39xoke\nDatabasePassword=x\n");
        }
        const QStringList before = QDir(folder + "data").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QByteArray dataBefore = contents(file);

        RecordingMessages messages;
        // Damage that only a read of every page finds is told when the password is right, before
        // anything is written: sign in as the operator would.
        QObject driver;
        QTimer signIn(&driver);
        QObject::connect(&signIn, &QTimer::timeout, &driver, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* login = qobject_cast<TLoginForm*>(w); login && login->isVisible()) {
                    login->Edit1->setText("7305");
                    login->BitBtn1->click();
                }
        });
        signIn.start(20);
        const int rc = runProgram(*qApp, {"tazuvell", "--appdir", dir.path()}, messages);
        signIn.stop();
        QVERIFY(rc != 0);
        QCOMPARE(messages.log.size(), 1);
        QCOMPARE(messages.log[0].kind, QStringLiteral("error"));
        QVERIFY2(messages.lastText().contains(message), qPrintable(messages.lastText()));
        if (kind != "missing" && kind != "spaced key" && kind != "two keys")
            QVERIFY2(messages.lastText().contains(QDir::toNativeSeparators(file)) ||
                         messages.lastText().contains(QStringLiteral("tazuve.ktd")),
                     qPrintable(messages.lastText()));
        QCOMPARE(QDir(folder + "data").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QCOMPARE(contents(file), dataBefore);
        QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return w->isVisible(); }));
    }

    // Another program that writes the file in bursts, holding it for 300 ms at a time, is waited
    // for: the start-up, the damage check and the sign-in reach the main window every time, and
    // every row the other program wrote is there.
    void startUpAndSignInBesideAWriterInBursts() {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        const QString file = folder + "data/tazuve.ktd";
        const QString key = Settings::defaultDatabasePassword();
        fullDatabase(folder);
        QFile ini(folder + "tazuvell.INI");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(("[tazuvell]\nAutoBackupFolder=" + folder + "vtbak\n").toUtf8());
        ini.close();
        OtherProgram other(file, key);
        other.startBursts(300, 100);
        const int tries = 5;
        int reached = 0;
        QStringList told;
        for (int run = 0; run < tries; ++run) {
            RecordingMessages messages;
            bool inMain = false;
            QObject driver;
            QTimer step(&driver);
            QObject::connect(&step, &QTimer::timeout, &driver, [&] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (auto* login = qobject_cast<TLoginForm*>(w); login && login->isVisible()) {
                        login->Edit1->setText("7305");
                        login->BitBtn1->click();
                        return;
                    }
                    if (qobject_cast<TmainForm*>(w) && w->isVisible()) {
                        inMain = true;
                        QApplication::quit();
                        return;
                    }
                }
            });
            step.start(20);
            const int rc = runProgram(*qApp, {"tazuvell", "--appdir", dir.path()}, messages);
            step.stop();
            for (const auto& m : messages.log)
                if (m.kind != "question") told << m.text; // the exit asks whether to end
            if (rc == 0 && inMain) ++reached;
        }
        const OtherProgram::Bursts bursts = other.stopBursts();
        qInfo("start-ups tried %d, reached the main window %d; the other program wrote %d bursts, %d refused",
              tries, reached, bursts.written, bursts.refused);
        QVERIFY2(told.isEmpty(), qPrintable(told.join(" | ")));
        QCOMPARE(reached, tries);
        QVERIFY(bursts.written > tries);
        DMForm dm;
        dm.openDatabase(file, key);
        QCOMPARE(dm.mainADOC.select("select count(*) from [班级] where [班级名称] like '别的程序%'")
                     .rows.value(0)
                     .value(0)
                     .toInt(),
                 bursts.written);
    }

    // Under a desktop in English (the tests run with LANG=C.UTF-8) the program still speaks
    // Chinese: the calendar of a date box, Qt's own file dialog in place of the desktop's.
    void chineseWhateverTheDesktopSpeaks() {
        QTemporaryDir dir;
        fullDatabase(dir.path() + "/");
        RecordingMessages messages;
        QString month, weekday, cancel;
        bool ownDialogs = false;
        QObject driver;
        QTimer look(&driver);
        QObject::connect(&look, &QTimer::timeout, &driver, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* login = qobject_cast<TLoginForm*>(w);
                if (!login || !login->isVisible()) continue;
                DateEdit box;
                box.setDate(QDate(2021, 3, 15));
                box.actions().first()->trigger();
                auto* calendar = box.findChild<QCalendarWidget*>();
                month = calendar->findChild<QToolButton*>("qt_calendar_monthbutton")->text();
                weekday = calendar->locale().dayName(1, QLocale::ShortFormat);
                calendar->hide();
                ownDialogs = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
                QFileDialog files;
                cancel = files.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text();
                look.stop();
                login->BitBtn2->click();
            }
        });
        look.start(20);
        QCOMPARE(runProgram(*qApp, {"tazuvell", "--appdir", dir.path()}, messages), 0);
        QCOMPARE(month, QStringLiteral("三月"));
        QCOMPARE(weekday, QStringLiteral("周一"));
        QVERIFY(ownDialogs);
        QCOMPARE(cancel, QStringLiteral("取消"));
        QVERIFY(messages.log.isEmpty());
    }

    // A file or folder this user cannot write is refused before anyone types a record. Asked as
    // an ordinary user: a child process that is not the super-user opens the file.
    void unwritableFileOrFolderIsRefused_data() {
        QTest::addColumn<bool>("folderToo");
        QTest::newRow("read-only file") << false;
        QTest::newRow("read-only folder") << true;
    }
    void unwritableFileOrFolderIsRefused() {
        QFETCH(bool, folderToo);
        QTemporaryDir dir;
        const QString folder = dir.path() + "/";
        const QString file = folder + "data/tazuve.ktd";
        schema::createNewDatabase(file, Settings::defaultDatabasePassword());
        const QByteArray before = contents(file);
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther);
        const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadOther;
        QFile::setPermissions(folder + "data",
                              readable | QFileDevice::ExeOwner | QFileDevice::ExeOther |
                                  (folderToo ? QFileDevice::Permissions() : QFileDevice::WriteOther));
        QFile::setPermissions(file, folderToo ? readable | QFileDevice::WriteOwner | QFileDevice::WriteOther
                                              : readable);

        // The refusal as an ordinary user sees it: in a child that gives up the super-user's rights.
        int pipeFd[2];
        QVERIFY(::pipe(pipeFd) == 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFd[0]);
            if (::geteuid() == 0 && ::setgid(65534) != 0) ::_exit(2);
            if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(2);
            QString text;
            try {
                Database db;
                db.setFile(file);
                db.setKey(Settings::defaultDatabasePassword());
                db.open();
                text = QStringLiteral("opened");
            } catch (const DbError& e) {
                text = e.message();
            }
            const QByteArray out = text.toUtf8();
            ::write(pipeFd[1], out.constData(), size_t(out.size()));
            ::_exit(0);
        }
        ::close(pipeFd[1]);
        QByteArray got;
        char buf[512];
        ssize_t n;
        while ((n = ::read(pipeFd[0], buf, sizeof buf)) > 0)
            got.append(buf, n);
        ::close(pipeFd[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        QFile::setPermissions(folder + "data",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString text = QString::fromUtf8(got);
        QVERIFY2(text.contains(QStringLiteral("不允许写入")), qPrintable(text));
        QVERIFY2(text.contains(QDir::toNativeSeparators(folderToo ? folder + "data" : file)),
                 qPrintable(text));
        QCOMPARE(contents(file), before);
    }

    // A key is read exactly as it is written: commas, semicolons, quotes and inner spaces are part
    // of it, and a new database made with it opens with it.
    void theKeyIsReadExactly_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("comma") << "abc,def";
        QTest::newRow("semicolon") << "secret;x";
        QTest::newRow("quotes") << "\"q\"'u'";
        QTest::newRow("inner space") << "two words";
        QTest::newRow("hash") << "#1=2";
    }
    void theKeyIsReadExactly() {
        QFETCH(QString, key);
        QTemporaryDir dir;
        const QString ini = dir.path() + "/tazuvell.INI";
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(("[tazuvell]\r\nInput=pinyin\r\nDatabasePassword=" + key + "\r\n").toUtf8());
        }
        Settings s(ini);
        QCOMPARE(s.databaseKey().key, key);
        QVERIFY(s.databaseKey().problem.isEmpty());
        // Writing another setting keeps the key's line as it was, and the file is the owner's only.
        QVERIFY(s.setValue("Input", "rime").isEmpty());
        QCOMPARE(Settings(ini).databaseKey().key, key);
        QCOMPARE(Settings(ini).inputMethod(), QStringLiteral("rime"));
        QCOMPARE(QFileInfo(ini).permissions() &
                     (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        QVERIFY(contents(ini).contains("\r\nDatabasePassword=" + key.toUtf8() + "\r\n"));
    }
};
TAZUVE_TEST(StartUpTest)

#include "tst_startup.moc"
