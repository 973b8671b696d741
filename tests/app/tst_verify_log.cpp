#include "LogRows.h"
#include "RunProgram.h"
#include "TestMain.h"

#include "core/Settings.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

Run verifyLog(const QTemporaryDir& dir) {
    return run(QCoreApplication::applicationDirPath() + QStringLiteral("/tazuvell-newdb"),
               {QStringLiteral("--appdir"), dir.path(), QStringLiteral("--verify-log")});
}

} // namespace

// The log's chain checked from the terminal, after the engine's own shell has changed the file
// behind the program's back.
class VerifyLogTest : public QObject {
    Q_OBJECT
private slots:
    void shellChangesAreFound_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("named");
        QTest::newRow("untouched") << QString() << QString();
        QTest::newRow("row changed") << "UPDATE [操作日志] SET [内容]='合计 1.00' WHERE [编号]=2;"
                                     << "操作日志第 2 条记录不符";
        QTest::newRow("row deleted") << "DELETE FROM [操作日志] WHERE [编号]=2;"
                                     << "操作日志第 2 条记录缺失";
        QTest::newRow("last row deleted") << "DELETE FROM [操作日志] WHERE [编号]=3;"
                                          << "操作日志第 3 条记录缺失";
        QTest::newRow("row inserted")
            << "INSERT INTO [操作日志] ([时间],[操作人员],[功能],[动作],[内容],[校验]) "
               "VALUES ('2024-05-17 10:00:00','王老师','幼儿收退费','增加','x','');"
            << "操作日志第 4 条记录不符";
    }
    void shellChangesAreFound() {
        QFETCH(QString, sql);
        QFETCH(QString, named);
        QTemporaryDir dir;
        const QString data = dir.path() + "/data/tazuve.ktd";
        const QString key = Settings::defaultDatabasePassword();
        schema::createNewDatabase(data, key);
        {
            Database db;
            db.setFile(data);
            db.setKey(key);
            db.open();
            for (const char* content :
                 {"小明 大班 2024-05-17 合计 1000.00", "小红 小班 2024-05-17 合计 800.00",
                  "小明 大班 2024-05-17 合计 1000.00"})
                oplog::append(db, "王老师", QDateTime(QDate(2024, 5, 17), QTime(9, 30)),
                              {"幼儿收退费", "增加", QString::fromUtf8(content)});
        }
        if (!sql.isEmpty()) {
            QProcess shell;
            shell.start(QStringLiteral("sqlcipher"), {data});
            QVERIFY2(shell.waitForStarted(), "the sqlcipher shell is needed (scripts/packages.txt)");
            shell.write(QStringLiteral("PRAGMA key='%1';\n%2\n.quit\n").arg(key, sql).toUtf8());
            shell.closeWriteChannel();
            QVERIFY(shell.waitForFinished(20000));
            QCOMPARE(shell.exitCode(), 0);
            QCOMPARE(QString::fromUtf8(shell.readAllStandardError()), QString());
        }
        const Run r = verifyLog(dir);
        if (named.isEmpty()) {
            QCOMPARE(r.rc, 0);
            QVERIFY2(r.out.startsWith("操作日志完整：共 3 条记录，末条是第 3 条，校验 "), qPrintable(r.out));
        } else {
            QCOMPARE(r.rc, 1);
            QVERIFY2(r.out.startsWith(named), qPrintable(r.out + r.err));
        }
    }

    // A file that cannot be read is told on the error output, and is no whole log.
    void unreadableFileFails() {
        QTemporaryDir dir;
        const Run r = verifyLog(dir);
        QCOMPARE(r.rc, 1);
        QVERIFY2(!r.err.isEmpty(), qPrintable(r.out));
    }

    // The terminal's password reset is in the log, signed as such, without the password.
    void resetPasswordIsLogged() {
        QTemporaryDir dir;
        const QString data = dir.path() + "/data/tazuve.ktd";
        schema::createNewDatabase(data, Settings::defaultDatabasePassword());
        const Run r = run(QCoreApplication::applicationDirPath() + "/tazuvell-newdb",
                          {"--appdir", dir.path(), "--reset-password", "超级用户"}, "piped-1\npiped-1\n");
        QCOMPARE(r.rc, 0);
        Database db;
        db.setFile(data);
        db.setKey(Settings::defaultDatabasePassword());
        db.open();
        QCOMPARE(wholeLogRows(db),
                 (QList<QStringList>{{"（终端）", "重设密码", "修改", "操作人员“超级用户”的密码"}}));
        QCOMPARE(verifyLog(dir).rc, 0);
    }
};

TAZUVE_TEST(VerifyLogTest)
#include "tst_verify_log.moc"
