#include "TestApp.h"
#include "TestMain.h"

#include "core/PasswordHash.h"
#include "core/Settings.h"
#include "data/PasswordReset.h"

#include <QTest>

// A forgotten password set anew from the command line: only that operator's password changes.
class PasswordResetTest : public QObject {
    Q_OBJECT

    static QString stored(TestApp& t, const QString& name) {
        return t.scalar("select [操作密码] from [操作人员] where [操作人员]=:n", {{"n", name}}).toString();
    }

private slots:
    void resetKeepsTheRights() {
        TestApp t;
        t.insert("操作人员", {{"操作人员", "王老师"}, {"操作密码", password::hash("old")}});
        for (const char* f : {"幼儿收退费", "数据备份"})
            t.insert("工作人员操作权限", {{"操作人员", "王老师"},
                                          {"系统功能类别", "日常操作"},
                                          {"系统功能名称", QString::fromUtf8(f)},
                                          {"操作权限", true}});
        const QString superBefore = stored(t, "超级用户");
        const QString key = Settings::defaultDatabasePassword();
        // Held back by wrong passwords typed before it was forgotten.
        t.insert("登录失败记录",
                 {{"操作人员", "王老师"}, {"失败次数", 11}, {"失败时间", t.clock.now().toSecsSinceEpoch()}});

        QCOMPARE(passwordreset::checkOperator(t.source(), " 王老师 "), QString());
        QCOMPARE(passwordreset::reset(t.source(), "王老师", "  新密码1  "), QString());
        QVERIFY(password::verify("新密码1", stored(t, "王老师")));
        QVERIFY(!password::verify("old", stored(t, "王老师")));
        QCOMPARE(stored(t, "超级用户"), superBefore);
        QCOMPARE(t.count("登录失败记录"), 0);
        QCOMPARE(
            t.scalar("select count(*) from [工作人员操作权限] where [操作人员]='王老师' and [操作权限]=1")
                .toInt(),
            2);
    }

    void refusals() {
        TestApp t;
        SKIP_ON_SERVER(t);
        const QString file = t.paths.dataFile();
        const QString key = Settings::defaultDatabasePassword();
        const QString before = stored(t, "超级用户");
        QCOMPARE(passwordreset::checkOperator(file, key, "谁"),
                 QStringLiteral("没有名为“谁”的操作人员，密码没有更改。"));
        QCOMPARE(passwordreset::reset(file, key, "谁", "x"),
                 QStringLiteral("没有名为“谁”的操作人员，密码没有更改。"));
        QCOMPARE(passwordreset::reset(file, key, "超级用户", "   "), QStringLiteral("操作密码不能为空！"));
        QVERIFY(passwordreset::checkOperator(file, "another-key", "超级用户").contains("数据库密码不对"));
        QVERIFY(passwordreset::reset(file, "another-key", "超级用户", "x").contains("数据库密码不对"));
        QVERIFY(passwordreset::checkOperator(t.folder() + "none.ktd", key, "超级用户")
                    .contains("找不到数据库文件"));
        QCOMPARE(stored(t, "超级用户"), before);
    }
};

TAZUVE_TEST(PasswordResetTest)
#include "tst_password_reset.moc"
