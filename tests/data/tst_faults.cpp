#include "OtherProgram.h"
#include "TestApp.h"
#include "TestMain.h"

#include "core/Money.h"
#include "core/Settings.h"
#include "data/KeyChange.h"
#include "data/PgLibrary.h"
#include "data/Schema.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Runs work in a child process and gives back what it wrote to its pipe, and how it ended.
struct Child {
    QByteArray said;
    int status = 0;
};
Child inChild(const std::function<void(int fd)>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        work(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    Child c;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        c.said.append(buf, n);
    ::close(fds[0]);
    ::waitpid(pid, &c.status, 0);
    return c;
}

void say(int fd, const QString& line) {
    const QByteArray b = (line + QLatin1Char('\n')).toUtf8();
    if (::write(fd, b.constData(), size_t(b.size())) < 0) ::_exit(3);
}

const char* const kBooking =
    "insert into [幼儿收退费] ([日期],[合计金额],[学生姓名],[备注]) values (:rq,:hjje,:xm,:bz)";

} // namespace

class FaultTest : public QObject {
    Q_OBJECT
private slots:
    // Each test here is about the file itself (a skip of the whole class would end the run).
    void init() {
        if (!TestApp::testServer().isEmpty()) QSKIP("faults of the data file itself");
    }

    // A disk that fills up while bookings are written: the booking that cannot be written is
    // refused with a message that says so, and every booking saved before it is still there.
    void fullDiskRefusesTheBookingAndKeepsTheRest() {
        TestApp t;
        const QString file = t.paths.dataFile();
        t.dm.closeDatabase();
        const Child c = inChild([&](int fd) {
            // The file may grow by a few pages and no more: as a full disk does, writes fail.
            std::signal(SIGXFSZ, SIG_IGN);
            DMForm dm;
            dm.openDatabase(file, Settings::defaultDatabasePassword());
            const rlimit limit{rlim_t(QFileInfo(file).size() + 48 * 1024),
                               rlim_t(QFileInfo(file).size() + 48 * 1024)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const QString remark(300, QChar(0x8D39));
            for (int i = 0; i < 10000; ++i) {
                try {
                    dm.change(QString::fromUtf8(kBooking),
                              {{"rq", QDate(2024, 5, 17)},
                               {"hjje", QVariant::fromValue(Money::fromCents(i))},
                               {"xm", QStringLiteral("孩子%1").arg(i)},
                               {"bz", remark}});
                    say(fd, QStringLiteral("saved %1").arg(i));
                } catch (const DbError& e) {
                    say(fd, QStringLiteral("refused %1")
                                .arg(QString(e.message()).replace(QLatin1Char('\n'), QLatin1Char(' '))));
                    return;
                }
            }
        });
        QVERIFY(WIFEXITED(c.status));
        const QStringList lines = QString::fromUtf8(c.said).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(lines.size() > 5);
        QVERIFY2(lines.last().startsWith("refused "), qPrintable(lines.last()));
        QVERIFY2(lines.last().contains(QStringLiteral("没有保存")) ||
                     lines.last().contains(QStringLiteral("没有完成")),
                 qPrintable(lines.last()));
        QVERIFY2(lines.last().contains(QStringLiteral("磁盘")), qPrintable(lines.last()));
        const int saved = int(lines.size()) - 1;

        t.dm.openDatabase(file, Settings::defaultDatabasePassword());
        QCOMPARE(t.scalar("pragma integrity_check").toString(), QStringLiteral("ok"));
        QCOMPARE(t.count("幼儿收退费"), saved);
        QCOMPARE(t.scalar("select max([学生姓名]) from [幼儿收退费] where [合计金额]=:m",
                          {{"m", QVariant::fromValue(Money::fromCents(saved - 1))}})
                     .toString(),
                 QStringLiteral("孩子%1").arg(saved - 1));
    }

    // The files are the office's alone, whatever the umask: the data folder 0700, the data file
    // and the settings file 0600.
    void filesArePrivateWhateverTheUmask() {
        QTemporaryDir dir;
        const mode_t before = ::umask(0);
        schema::createNewDatabase(dir.path() + "/data/tazuve.ktd", Settings::defaultDatabasePassword());
        Settings s(dir.path() + "/tazuvell.INI");
        QVERIFY(s.setValue("Input", "pinyin").isEmpty());
        ::umask(before);
        auto mode = [](const QString& path) {
            struct stat st {};
            ::stat(QFile::encodeName(path).constData(), &st);
            return int(st.st_mode & 0777);
        };
        QCOMPARE(mode(dir.path() + "/data"), 0700);
        QCOMPARE(mode(dir.path() + "/data/tazuve.ktd"), 0600);
        QCOMPARE(mode(dir.path() + "/tazuvell.INI"), 0600);
    }

    // A key of the installation's own: the file is encrypted again, the setting written, and the
    // copy kept meanwhile is gone; the old key no longer opens the file. A key the settings file
    // could not hold exactly is refused before anything changes.
    void theKeyCanBeChanged() {
        TestApp t;
        t.insert("班级", {{"班级名称", "小班"}});
        const QString file = t.paths.dataFile();
        t.dm.closeDatabase();
        Settings s(t.paths.settingsFile());
        QVERIFY(keychange::changeKey(file, s, " spaced ").contains(QStringLiteral("空格")));
        QVERIFY(keychange::changeKey(file, s, "short").contains(QStringLiteral("8")));
        QCOMPARE(s.databaseKey().key, Settings::defaultDatabasePassword());

        QCOMPARE(keychange::changeKey(file, s, "我们的,新;密码x"), QString());
        QCOMPARE(Settings(t.paths.settingsFile()).databaseKey().key, QStringLiteral("我们的,新;密码x"));
        QVERIFY(!QFile::exists(file + ".before-key-change"));
        DMForm old;
        QVERIFY_THROWS_EXCEPTION(DbError, old.openDatabase(file, Settings::defaultDatabasePassword()));
        t.dm.openDatabase(file, QStringLiteral("我们的,新;密码x"));
        QCOMPARE(t.scalar("select [班级名称] from [班级]").toString(), QStringLiteral("小班"));
        t.dm.closeDatabase();

        // A settings file that cannot be written (here a folder stands in its place): the data
        // file is put back as it was, under the key it had.
        TestApp u;
        const QString other = u.paths.dataFile();
        u.dm.closeDatabase();
        QVERIFY(QDir().mkpath(u.folder() + "settings-folder"));
        Settings blocked(u.folder() + "settings-folder");
        const QByteArray before = [&] {
            QFile f(other);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const QString err = keychange::changeKey(other, blocked, "另一个新的密码123");
        QVERIFY2(err.contains(QStringLiteral("恢复原样")), qPrintable(err));
        QFile f(other);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QVERIFY(!QFile::exists(other + ".before-key-change"));
    }

    // A data file that is a link to a file elsewhere is put back where it points to when a key
    // change fails, and the link stays.
    void aFailedKeyChangeLeavesALinkedDataFileLinked() {
        TestApp t;
        t.dm.closeDatabase();
        QTemporaryDir elsewhere;
        const QString target = elsewhere.path() + "/tazuve.ktd";
        const QString link = t.paths.dataFile();
        QVERIFY(QFile::rename(link, target));
        QVERIFY(QFile::link(target, link));
        const QByteArray before = [&] {
            QFile f(target);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(QDir().mkpath(t.folder() + "settings-folder"));
        Settings blocked(t.folder() + "settings-folder");
        QVERIFY(
            keychange::changeKey(link, blocked, "另一个新的密码123").contains(QStringLiteral("恢复原样")));
        QVERIFY(QFileInfo(link).isSymLink());
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{"tazuve.ktd"});
    }

    // Another program holding the file for a moment is waited for by an open and by the damage
    // check; one that holds it longer than a write waits keeps the check from running, and the
    // check says so: a sound file is never called damaged.
    void anotherProgramIsWaitedForAndNeverMakesTheFileDamaged() {
        QTemporaryDir dir;
        const QString file = dir.path() + "/tazuve.ktd";
        const QString key = Settings::defaultDatabasePassword();
        schema::createNewDatabase(file, key);
        OtherProgram other(file, key);

        auto releaseSoon = [&] {
            return std::jthread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(800));
                other.release();
            });
        };
        QVERIFY(other.hold());
        std::jthread releasing = releaseSoon();
        const DamageCheck brief = Database::checkForDamage(file, key);
        releasing.join();
        QVERIFY2(brief.sound(), qPrintable(brief.message));

        QVERIFY(other.hold());
        releasing = releaseSoon();
        Database db;
        db.setFile(file);
        db.setKey(key);
        db.open();
        releasing.join();
        QCOMPARE(db.select("select count(*) from [操作人员]").rows.value(0).value(0).toInt(), 1);
        db.close();

        QVERIFY(other.hold());
        const DamageCheck held = Database::checkForDamage(file, key);
        other.release();
        QCOMPARE(held.result, DamageCheck::Result::Busy);
        QVERIFY2(held.message.contains(QStringLiteral("正被其它程序使用")), qPrintable(held.message));
        QVERIFY2(!held.message.contains(QStringLiteral("损坏")), qPrintable(held.message));
        QVERIFY(Database::checkForDamage(file, key).sound());
    }

    // Where the server's client library is not installed (or is another library), using a server
    // says which package to install, every time it is tried, and the data file works as before.
    // In a child: the library is looked for once a process.
    void aServerWithoutItsClientLibraryIsToldWhatToInstall_data() {
        QTest::addColumn<QByteArray>("library");
        QTest::addColumn<QString>("told");
        QTest::newRow("not installed")
            << QByteArray("libpq-not-installed.so.5") << QStringLiteral("没有安装");
        QTest::newRow("another library") << QByteArray("libz.so.1") << QStringLiteral("缺少函数 PQclear");
    }
    void aServerWithoutItsClientLibraryIsToldWhatToInstall() {
        QFETCH(QByteArray, library);
        QFETCH(QString, told);
        QTemporaryDir dir;
        const QString file = dir.path() + "/tazuve.ktd";
        const QString key = Settings::defaultDatabasePassword();
        schema::createNewDatabase(file, key);
        const Child c = inChild([&](int fd) {
            if (!pglibrary::useFile(library.constData())) {
                say(fd, QStringLiteral("looked for already"));
                return;
            }
            DataSource server = datasource::file(file, key);
            server.server = QStringLiteral("host=/nowhere dbname=kg");
            for (int i = 0; i < 2; ++i) {
                try {
                    Database db;
                    db.setSource(server);
                    db.open();
                    say(fd, QStringLiteral("opened"));
                } catch (const DbError& e) {
                    say(fd, QString(e.message()).replace(QLatin1Char('\n'), QLatin1Char(' ')));
                }
            }
            Database db;
            db.setSource(datasource::file(file, key));
            db.open();
            say(fd, db.select("select count(*) from [操作人员]").rows.value(0).value(0).toString());
        });
        QVERIFY(WIFEXITED(c.status));
        QCOMPARE(WEXITSTATUS(c.status), 0);
        const QStringList said = QString::fromUtf8(c.said).split(QLatin1Char('\n'));
        if (said.value(0) == QLatin1String("looked for already")) QSKIP("the library was opened in this run");
        QCOMPARE(said.size(), 4);
        QVERIFY2(said[0].contains(told) && said[0].contains(QStringLiteral("请安装")) &&
                     said[0].contains(QStringLiteral("libpq5")) &&
                     said[0].contains(QStringLiteral("重新启动")),
                 qPrintable(said[0]));
        QCOMPARE(said[1], said[0]);
        QCOMPARE(said[2], QStringLiteral("1"));
    }
};

TAZUVE_TEST(FaultTest)
#include "tst_faults.moc"
