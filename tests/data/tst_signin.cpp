#include "TestApp.h"
#include "TestMain.h"

#include "core/PasswordHash.h"
#include "core/Settings.h"
#include "data/SignIn.h"

#include <QTest>

namespace {

using signin::Outcome;

void addOperator(TestApp& t, const QString& name, const QString& pwd) {
    t.insert(QStringLiteral("操作人员"),
             {{QStringLiteral("操作人员"), name}, {QStringLiteral("操作密码"), password::hash(pwd)}});
}

signin::Result attempt(TestApp& t, const QString& name, const QString& pwd) {
    return signin::check(t.dm, name, pwd, t.clock.now(), signin::Purpose::SignIn);
}

// The program started again on the same file.
void restart(TestApp& t) {
    t.dm.closeDatabase();
    if (t.onServer())
        t.dm.openDatabase(t.source());
    else
        t.dm.openDatabase(t.paths.dataFile(), Settings::defaultDatabasePassword());
}

} // namespace

class SignInThrottleTest : public QObject {
    Q_OBJECT
private slots:
    void waitsDoubleAfterFiveWrongPasswordsUpToThirtySeconds_data() {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("wait");
        for (int n = 0; n <= 5; ++n)
            QTest::addRow("%d wrong", n) << n << 0;
        QTest::newRow("6 wrong") << 6 << 1;
        QTest::newRow("7 wrong") << 7 << 2;
        QTest::newRow("8 wrong") << 8 << 4;
        QTest::newRow("9 wrong") << 9 << 8;
        QTest::newRow("10 wrong") << 10 << 16;
        QTest::newRow("11 wrong") << 11 << 30;
        QTest::newRow("40 wrong") << 40 << 30;
        QTest::newRow("a count beyond any shift") << 100000 << 30;
    }
    void waitsDoubleAfterFiveWrongPasswordsUpToThirtySeconds() {
        QFETCH(int, failures);
        QFETCH(int, wait);
        QCOMPARE(signin::waitAfter(failures), wait);
    }

    void wrongPasswordsAreCountedAcrossRestartsAndTheRightOneResets() {
        TestApp t;
        addOperator(t, "王老师", "right");
        for (int i = 1; i <= 5; ++i) {
            const signin::Result r = attempt(t, "王老师", QStringLiteral("wrong%1").arg(i));
            QCOMPARE(r.outcome, Outcome::WrongPassword);
            QCOMPARE(r.waitSeconds, 0);
        }
        QCOMPARE(attempt(t, "王老师", "wrong6").waitSeconds, 1);
        restart(t);
        QCOMPARE(signin::waitLeft(t.dm, "王老师", t.clock.now()), 1);
        // During the wait even the right password is not tried.
        const signin::Result held = attempt(t, "王老师", "right");
        QCOMPARE(held.outcome, Outcome::Waiting);
        QCOMPARE(held.waitSeconds, 1);
        // Another operator is not held back.
        QCOMPARE(attempt(t, "超级用户", "7305").outcome, Outcome::Passed);

        t.clock.advance(1);
        QCOMPARE(signin::waitLeft(t.dm, "王老师", t.clock.now()), 0);
        QCOMPARE(attempt(t, "王老师", "wrong7").waitSeconds, 2);
        t.clock.advance(2);
        QCOMPARE(attempt(t, "王老师", "right").outcome, Outcome::Passed);
        QCOMPARE(t.count("登录失败记录"), 0);
        // Counted from the start again.
        const signin::Result again = attempt(t, "王老师", "wrong");
        QCOMPARE(again.outcome, Outcome::WrongPassword);
        QCOMPARE(again.waitSeconds, 0);
    }

    void theWaitIsSeenByEveryComputerThatSharesTheFile() {
        // Another computer's wrong passwords are rows of the file like ours.
        TestApp t;
        t.insert("登录失败记录", {{"操作人员", "超级用户"},
                                  {"失败次数", 11},
                                  {"失败时间", t.clock.now().addSecs(-10).toSecsSinceEpoch()}});
        QCOMPARE(signin::waitLeft(t.dm, "超级用户", t.clock.now()), 20);
        QCOMPARE(attempt(t, "超级用户", "7305").outcome, Outcome::Waiting);
        t.clock.advance(20);
        QCOMPARE(attempt(t, "超级用户", "7305").outcome, Outcome::Passed);
    }

    void aStampFromAClockFarAheadDoesNotHoldTheOperatorBack() {
        TestApp t;
        t.insert("登录失败记录", {{"操作人员", "超级用户"},
                                  {"失败次数", 11},
                                  {"失败时间", t.clock.now().addSecs(3600).toSecsSinceEpoch()}});
        QCOMPARE(signin::waitLeft(t.dm, "超级用户", t.clock.now()), 0);
        QCOMPARE(attempt(t, "超级用户", "7305").outcome, Outcome::Passed);
    }

    void anUnknownOperatorIsNotCounted() {
        TestApp t;
        for (int i = 0; i < 7; ++i)
            QCOMPARE(attempt(t, "无名", "x").outcome, Outcome::NoSuchOperator);
        QCOMPARE(t.count("登录失败记录"), 0);
    }

    void anOlderFileGetsTheTableWhenOpened() {
        TestApp t;
        t.dm.mainADOC.exec("drop table [登录失败记录]");
        restart(t);
        QCOMPARE(t.count("登录失败记录"), 0);
        QCOMPARE(attempt(t, "超级用户", "x").outcome, Outcome::WrongPassword);
        QCOMPARE(t.count("登录失败记录"), 1);
    }
};
TAZUVE_TEST(SignInThrottleTest)

#include "tst_signin.moc"
