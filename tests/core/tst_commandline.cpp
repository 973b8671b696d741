#include "TestMain.h"

#include "core/CommandLine.h"

#include <QTest>

using cmdline::Command;

// The two commands read only the options they know; anything else is refused with a reason.
class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void options_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("args");
        // What was understood, as "help version appdir=… change reset=…", or "error: …".
        QTest::addColumn<QString>("read");
        const int program = int(Command::Program), newdb = int(Command::NewDatabase);
        QTest::newRow("nothing") << program << QStringList{} << "";
        QTest::newRow("appdir") << program << QStringList{"--appdir", "/a b"} << "appdir=/a b";
        QTest::newRow("appdir=") << newdb << QStringList{"--appdir=/x"} << "appdir=/x";
        QTest::newRow("help") << program << QStringList{"--help"} << "help";
        QTest::newRow("-h") << newdb << QStringList{"-h"} << "help";
        QTest::newRow("version") << newdb << QStringList{"--version"} << "version";
        QTest::newRow("help beats a missing value")
            << newdb << QStringList{"--reset-password", "--help"} << "help reset=";
        QTest::newRow("change key") << newdb << QStringList{"--change-key", "--appdir", "d"}
                                    << "appdir=d change";
        QTest::newRow("reset") << newdb << QStringList{"--reset-password", "超级用户"} << "reset=超级用户";
        QTest::newRow("reset=") << newdb << QStringList{"--reset-password=王 老师"} << "reset=王 老师";
        QTest::newRow("unknown") << newdb << QStringList{"--hlep"} << "error: 未知的选项：--hlep";
        QTest::newRow("unknown beats help")
            << program << QStringList{"--help", "-x"} << "error: 未知的选项：-x";
        QTest::newRow("program has no change key")
            << program << QStringList{"--change-key"} << "error: 未知的选项：--change-key";
        QTest::newRow("a bare word") << program << QStringList{"data"} << "error: 多余的参数：data";
        QTest::newRow("Qt's own options are not taken")
            << program << QStringList{"-platform", "offscreen"} << "error: 未知的选项：-platform";
        QTest::newRow("missing folder")
            << program << QStringList{"--appdir"} << "error: 选项 --appdir 后面缺少文件夹。";
        QTest::newRow("empty folder")
            << program << QStringList{"--appdir="} << "error: 选项 --appdir 后面缺少文件夹。";
        QTest::newRow("an option is no folder")
            << newdb << QStringList{"--appdir", "--change-key"} << "error: 选项 --appdir 后面缺少文件夹。";
        QTest::newRow("missing operator")
            << newdb << QStringList{"--reset-password"} << "error: 选项 --reset-password 后面缺少操作人员。";
        QTest::newRow("twice") << program << QStringList{"--appdir", "a", "--appdir=b"}
                               << "error: 选项 --appdir 只能给一次。";
        QTest::newRow("switch with a value")
            << newdb << QStringList{"--change-key=yes"} << "error: 选项 --change-key 不带值。";
        QTest::newRow("both changes") << newdb << QStringList{"--change-key", "--reset-password", "a"}
                                      << "error: --change-key 和 --reset-password 不能同时使用。";
        QTest::newRow("verify log") << newdb << QStringList{"--verify-log", "--appdir", "d"}
                                    << "appdir=d verify";
        QTest::newRow("verify and change") << newdb << QStringList{"--verify-log", "--change-key"}
                                           << "error: --change-key 和 --verify-log 不能同时使用。";
        QTest::newRow("program has no verify log")
            << program << QStringList{"--verify-log"} << "error: 未知的选项：--verify-log";
    }
    void options() {
        QFETCH(int, command);
        QFETCH(QStringList, args);
        QFETCH(QString, read);
        const cmdline::Parsed p = cmdline::parse(Command(command), args);
        QStringList got;
        if (p.help) got << "help";
        if (p.version) got << "version";
        if (!p.appdir.isEmpty()) got << "appdir=" + p.appdir;
        if (p.changeKey) got << "change";
        if (p.resetPassword) got << "reset=" + p.resetOperator;
        if (p.verifyLog) got << "verify";
        QCOMPARE(p.ok() ? got.join(' ') : "error: " + p.error, read);
    }

    void usageNamesEveryOption() {
        const QString program = cmdline::usage(Command::Program, cmdline::DefaultFolder::User);
        const QString newdb = cmdline::usage(Command::NewDatabase, cmdline::DefaultFolder::Own);
        for (const char* o : {"--appdir", "--help", "-h", "--version"}) {
            QVERIFY(program.contains(o));
            QVERIFY(newdb.contains(o));
        }
        QVERIFY(newdb.contains("--change-key"));
        QVERIFY(newdb.contains("--verify-log"));
        QVERIFY(newdb.contains("--reset-password"));
        QVERIFY(program.contains("~/.local/share/tazuvell"));
        QVERIFY(!newdb.contains("~/.local/share/tazuvell"));
        QVERIFY(cmdline::version(Command::NewDatabase).startsWith("tazuvell-newdb 0."));
    }
};

TAZUVE_TEST(CommandLineTest)
#include "tst_commandline.moc"
