#include "ShellFixture.h"
#include "TestMain.h"

#include "app/ChangePasswordForm.h"
#include "app/MonthAges.h"
#include "app/PasswordWait.h"
#include "app/ReloginForm.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

void signIn(TLoginForm& login, const QString& name, const QString& pwd) {
    const int i = login.ComboBox1->findText(name);
    QVERIFY(i >= 0);
    login.ComboBox1->setCurrentIndex(i);
    emit login.ComboBox1->activated(i);
    login.Edit1->setText(pwd);
    login.BitBtn1->click();
}

} // namespace

class SignInTest : public QObject {
    Q_OBJECT
private slots:
    void windowShowsTheOperatorsAndTheHint() {
        ShellApp a;
        a.addOperator(QStringLiteral("王老师"), QStringLiteral("abc"));
        TLoginForm& login = *a.shell.login;
        login.FormCreate();
        QCOMPARE(login.windowTitle(), QStringLiteral("欢迎使用Vetrio幼儿园管理系统"));
        QCOMPARE(login.Panel2->text(), QStringLiteral("系统超级用户初始密码为\"7305\"，请更改此密码。"));
        QCOMPARE(login.ComboBox1->count(), 2);
        QCOMPARE(login.ComboBox1->currentText(), QStringLiteral("超级用户"));
        QCOMPARE(login.Edit1->echoMode(), QLineEdit::Password);
        QVERIFY(login.BitBtn1->isDefault());
        QCOMPARE(login.BitBtn1->text(), QStringLiteral("用户登陆"));
        QCOMPARE(login.BitBtn2->text(), QStringLiteral("关闭系统"));
    }

    void enterInThePasswordBoxSignsIn() {
        ShellApp a;
        TLoginForm& login = *a.shell.login;
        login.show();
        login.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        login.Edit1->setFocus();
        QTest::keyClicks(login.Edit1, "7305");
        QTest::keyClick(login.Edit1, Qt::Key_Return);
        QVERIFY(a.t.messages.log.isEmpty());
        QVERIFY(!login.isVisible());
        QVERIFY(a.shell.main->isVisible());
    }

    void superUserWithInitialPasswordSetsUpTheMainWindow() {
        ShellApp a;
        a.t.dm.mainADOC.exec(QStringLiteral("update [用户信息] set [用户名称]='阳光幼儿园'"));
        TLoginForm& login = *a.shell.login;
        TmainForm& main = *a.shell.main;
        a.t.ctx->session.setOperator(QString());
        login.show();
        signIn(login, QStringLiteral("超级用户"), QStringLiteral("7305"));
        QVERIFY(a.t.messages.log.isEmpty());
        QVERIFY(!login.isVisible());
        QVERIFY(main.isVisible());
        QCOMPARE(a.t.ctx->session.operatorName(), QStringLiteral("超级用户"));
        QCOMPARE(a.t.ctx->session.kindergartenName(), QStringLiteral("阳光幼儿园"));
        QCOMPARE(main.windowTitle(), QStringLiteral("Vetrio幼儿园管理系统5.1版     用户名称：阳光幼儿园"));
        QVERIFY(!main.panelText(0).trimmed().isEmpty());
        QCOMPARE(main.panelText(1), QStringLiteral(" 操作人员：超级用户"));
        QCOMPARE(main.panelText(2), QStringLiteral(" 本软件使用单位：阳光幼儿园"));
        QVERIFY(a.t.dm.mainADOC.isOpen());
        QVERIFY(login.Edit1->text().isEmpty()); // the password is not kept
    }

    // The splash goes when the sign-in window shows; a wrong password keeps the window up.
    void wrongPasswordThenRightOne() {
        ShellApp a;
        a.addOperator(QStringLiteral("王老师"), QStringLiteral(" pw "));
        TLoginForm& login = *a.shell.login;
        login.FormCreate();
        QPointer<QWidget> splash = new QWidget;
        splash->show();
        login.setSplash(splash);
        QVERIFY(splash->isVisible());
        login.show();
        QVERIFY(!splash || !splash->isVisible());

        // The password is compared exactly as typed: without its spaces it is wrong.
        signIn(login, QStringLiteral("王老师"), QStringLiteral("pw"));
        QCOMPARE(a.t.messages.log.size(), 1);
        QCOMPARE(a.t.messages.log[0].kind, QStringLiteral("error"));
        QCOMPARE(a.t.messages.lastTitle(), QStringLiteral("提示信息"));
        QCOMPARE(a.t.messages.lastText(), QStringLiteral("您输入的密码不对，不能登陆！"));
        QVERIFY(login.Edit1->text().isEmpty());
        QVERIFY(login.isVisible());
        QVERIFY(!a.shell.main->isVisible());

        // An empty password is checked like any other.
        login.BitBtn1->click();
        QCOMPARE(a.t.messages.log.size(), 2);

        signIn(login, QStringLiteral("王老师"), QStringLiteral(" pw "));
        QCOMPARE(a.t.messages.log.size(), 2);
        QVERIFY(a.shell.main->isVisible());
        QCOMPARE(a.t.ctx->session.operatorName(), QStringLiteral("王老师"));
        QCOMPARE(a.shell.main->panelText(1), QStringLiteral(" 操作人员：王老师"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(splash.isNull());
    }

    void tooManyWrongPasswordsHoldTheSignInBackWithoutFreezingTheWindow() {
        ShellApp a;
        a.addOperator(QStringLiteral("王老师"), QStringLiteral("right"));
        TLoginForm& login = *a.shell.login;
        login.FormCreate();
        login.show();
        for (int i = 0; i < 5; ++i)
            signIn(login, QStringLiteral("王老师"), QStringLiteral("wrong"));
        QVERIFY(login.BitBtn1->isEnabled());
        QVERIFY(login.Label3->text().isEmpty());
        signIn(login, QStringLiteral("王老师"), QStringLiteral("wrong"));
        QCOMPARE(a.t.messages.lastText(), QStringLiteral("您输入的密码不对，不能登陆！"));
        QVERIFY(!login.BitBtn1->isEnabled());
        QVERIFY(login.BitBtn2->isEnabled()); // the program can still be closed
        QCOMPARE(login.Label3->text(), QStringLiteral("密码错误次数过多，请等待 1 秒后再试。"));
        QVERIFY(login.wait()->waiting());

        // Another operator may sign in meanwhile; coming back, the wait is still there.
        const int other = login.ComboBox1->findText(QStringLiteral("超级用户"));
        login.ComboBox1->setCurrentIndex(other);
        emit login.ComboBox1->activated(other);
        QVERIFY(login.BitBtn1->isEnabled());
        QVERIFY(login.Label3->text().isEmpty());
        const int teacher = login.ComboBox1->findText(QStringLiteral("王老师"));
        login.ComboBox1->setCurrentIndex(teacher);
        emit login.ComboBox1->activated(teacher);
        QVERIFY(!login.BitBtn1->isEnabled());

        // The countdown follows the clock; at its end the button is back.
        a.t.clock.advance(1);
        login.wait()->tick();
        QVERIFY(login.BitBtn1->isEnabled());
        QVERIFY(login.Label3->text().isEmpty());
        QVERIFY(!login.wait()->waiting());
        signIn(login, QStringLiteral("王老师"), QStringLiteral("wrong"));
        QCOMPARE(login.Label3->text(), QStringLiteral("密码错误次数过多，请等待 2 秒后再试。"));

        // A program started again holds the operator back as well.
        a.t.clock.advance(1);
        TLoginForm again(*a.t.ctx);
        const int i = again.ComboBox1->findText(QStringLiteral("王老师"));
        again.ComboBox1->setCurrentIndex(i);
        emit again.ComboBox1->activated(i);
        QVERIFY(!again.BitBtn1->isEnabled());
        QCOMPARE(again.Label3->text(), QStringLiteral("密码错误次数过多，请等待 1 秒后再试。"));
        // Clicked anyway (the check does not rely on the button): refused, not even tried.
        const int before = a.t.messages.log.size();
        again.Edit1->setText(QStringLiteral("right"));
        again.BitBtn1Click();
        QCOMPARE(a.t.messages.log.size(), before + 1);
        QCOMPARE(a.t.messages.lastText(), QStringLiteral("密码错误次数过多，请等待 1 秒后再试。"));
        QVERIFY(!a.shell.main->isVisible());

        a.t.clock.advance(1);
        again.wait()->tick();
        signIn(again, QStringLiteral("王老师"), QStringLiteral("right"));
        QCOMPARE(a.t.ctx->session.operatorName(), QStringLiteral("王老师"));
        QCOMPARE(a.t.count("登录失败记录"), 0);
    }

    void theReloginIsHeldBackTheSameWay() {
        ShellApp a;
        a.addOperator(QStringLiteral("王老师"), QStringLiteral("right"));
        TreloginForm& r = *a.shell.relogin;
        QVERIFY(r.prepare());
        r.ComboBox1->setCurrentIndex(r.ComboBox1->findText(QStringLiteral("王老师")));
        for (int i = 0; i < 6; ++i) {
            r.Edit1->setText(QStringLiteral("wrong"));
            r.BitBtn1->click();
        }
        QCOMPARE(a.t.messages.lastText(), QStringLiteral("您输入的密码不对，不能登录！"));
        QVERIFY(!r.BitBtn1->isEnabled());
        QVERIFY(r.BitBtn2->isEnabled());
        QCOMPARE(r.Label3->text(), QStringLiteral("密码错误次数过多，请等待 1 秒后再试。"));
        // The sign-in and the re-login count together.
        QVERIFY(r.prepare());
        QVERIFY(r.BitBtn1->isEnabled()); // the first operator is the super user
        r.ComboBox1->setCurrentIndex(r.ComboBox1->findText(QStringLiteral("王老师")));
        emit r.ComboBox1->activated(r.ComboBox1->currentIndex());
        QVERIFY(!r.BitBtn1->isEnabled());
        a.t.clock.advance(1);
        r.wait()->tick();
        r.Edit1->setText(QStringLiteral("right"));
        r.BitBtn1->click();
        QCOMPARE(a.t.ctx->session.operatorName(), QStringLiteral("王老师"));
    }

    void operatorGoneSinceTheListWasFilledIsUnknown() {
        ShellApp a;
        a.addOperator(QStringLiteral("李会计"), QStringLiteral("1"));
        TLoginForm& login = *a.shell.login;
        login.FormCreate();
        login.show();
        a.t.dm.mainADOC.exec(QStringLiteral("delete from [操作人员] where [操作人员]='李会计'"));
        signIn(login, QStringLiteral("李会计"), QStringLiteral("1"));
        QCOMPARE(a.t.messages.texts(), QStringList{QStringLiteral("查无此人！")});
        QCOMPARE(a.t.messages.lastTitle(), QStringLiteral("提示信息"));
        QCOMPARE(login.ComboBox1->currentIndex(), -1);
        QVERIFY(login.isVisible());
        QVERIFY(!a.shell.main->isVisible());
    }

    void backgroundPictureFromTheDatabaseWhenTheFileExists() {
        ShellApp a;
        const QString picture = a.t.folder() + QStringLiteral("bg.png");
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(picture));
        struct Case {
            QString path;
            bool builtIn;
        };
        const QList<Case> cases = {{QString(), true},
                                   {a.t.folder() + QStringLiteral("missing.png"), true},
                                   {a.t.folder(), true}, // a folder, not a file
                                   {picture, false}};
        for (const Case& c : cases) {
            a.t.dm.mainADOC.exec(QStringLiteral("update [用户信息] set [图片路径]=:p"), {{"p", c.path}});
            a.shell.main->Image1->setBuiltIn();
            a.shell.login->show();
            signIn(*a.shell.login, QStringLiteral("超级用户"), QStringLiteral("7305"));
            QVERIFY2(a.t.messages.log.isEmpty(), qPrintable(c.path));
            QCOMPARE(a.shell.main->Image1->isBuiltIn(), c.builtIn);
        }
        QCOMPARE(a.shell.main->Image1->pixmap().size(), QSize(40, 30));
    }

    void unreadablePictureStillCompletesTheSignIn() {
        ShellApp a;
        const QString bad = a.t.folder() + QStringLiteral("bad.jpg");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        a.t.dm.mainADOC.exec(QStringLiteral("update [用户信息] set [图片路径]=:p"), {{"p", bad}});
        int reminders = 0;
        QObject::connect(a.shell.login.get(), &TLoginForm::signInCompleted, [&] { ++reminders; });
        a.shell.login->show();
        signIn(*a.shell.login, QStringLiteral("超级用户"), QStringLiteral("7305"));
        QVERIFY(a.shell.main->Image1->isBuiltIn());
        QVERIFY(a.shell.main->isVisible());
        QCOMPARE(a.shell.main->panelText(1), QStringLiteral(" 操作人员：超级用户"));
        QCOMPARE(reminders, 1);
    }

    void remindersRunLastAfterMonthAges() {
        ShellApp a;
        a.t.insert("学生档案", {{"姓名", "甲"}, {"出生年月", "2024-04-16"}, {"月龄", 0}});
        int ageSeen = -1;
        QObject::connect(a.shell.login.get(), &TLoginForm::signInCompleted, [&] {
            QVERIFY(a.shell.main->isVisible());
            ageSeen = a.t.scalar("select [月龄] from [学生档案]").toInt();
        });
        a.shell.login->show();
        signIn(*a.shell.login, QStringLiteral("超级用户"), QStringLiteral("7305"));
        QCOMPARE(ageSeen, 1);
    }

    void everyPasswordBoxShowsAsterisks() {
        ShellApp a;
        for (QLineEdit* box : {a.shell.login->Edit1, a.shell.relogin->Edit1, a.shell.changemm->Edit1,
                               a.shell.changemm->Edit2}) {
            box->setText(QStringLiteral("7305 ab"));
            QCOMPARE(box->displayText(), QStringLiteral("*******"));
            QCOMPARE(box->text(), QStringLiteral("7305 ab"));
        }
    }

    void closingTheSignInWindowClosesTheConnectionAndEndsTheRun() {
        for (const bool byButton : {true, false}) {
            ShellApp a;
            QSignalSpy ended(a.shell.login.get(), &TLoginForm::programEnded);
            a.shell.login->show();
            if (byButton)
                a.shell.login->BitBtn2->click();
            else
                QTest::keyClick(a.shell.login.get(), Qt::Key_Escape);
            QCOMPARE(ended.count(), 1);
            QVERIFY(!a.t.dm.mainADOC.isOpen());
            QVERIFY(a.t.messages.log.isEmpty());
        }
    }
};
TAZUVE_TEST(SignInTest)

class MonthAgeTest : public QObject {
    Q_OBJECT
private slots:
    void agesFollowTheDistanceInDays_data() {
        QTest::addColumn<int>("daysBefore");
        QTest::addColumn<int>("months");
        QTest::newRow("30 days") << 30 << 0;
        QTest::newRow("31 days") << 31 << 1;
        QTest::newRow("365 days") << 365 << 11;
        QTest::newRow("366 days") << 366 << 12;
        QTest::newRow("1710 days") << 1710 << 56;
        QTest::newRow("born today") << 0 << 0;
        QTest::newRow("future 31 days") << -31 << 1;
        QTest::newRow("future 366 days") << -366 << 12;
    }
    void agesFollowTheDistanceInDays() {
        QFETCH(int, daysBefore);
        QFETCH(int, months);
        const QDate today(2024, 5, 17);
        ShellApp a(today);
        a.t.insert("学生档案", {{"姓名", "甲"}, {"出生年月", today.addDays(-daysBefore)}, {"月龄", 99}});
        a.shell.login->show();
        a.shell.login->Edit1->setText(QStringLiteral("7305"));
        a.shell.login->BitBtn1->click();
        QVERIFY(a.t.messages.log.isEmpty());
        QCOMPARE(a.t.scalar("select [月龄] from [学生档案]").toInt(), months);
    }

    void childWithoutBirthDateKeepsItsStoredAge() {
        TestApp t;
        t.insert("学生档案", {{"姓名", "无生日"}, {"月龄", 7}});
        t.insert("学生档案", {{"姓名", "零"}, {"月龄", 0}});
        t.insert("学生档案", {{"姓名", "有生日"}, {"出生年月", "2023-05-18"}, {"月龄", 7}});
        t.insert("学生档案", {{"姓名", "未计算"}, {"出生年月", "2024-04-16"}});
        // A text that is no date, written by some other program, counts as no birth date.
        t.dm.mainADOC.exec("insert into [学生档案] ([姓名],[出生年月],[月龄]) values ('坏','2023-13-45',3)");
        QCOMPARE(updateMonthAges(t.dm, t.clock.today()), 2);
        QCOMPARE(t.scalar("select [月龄] from [学生档案] where [姓名]='未计算'").toInt(), 1);
        QCOMPARE(t.scalar("select [月龄] from [学生档案] where [姓名]='坏'").toInt(), 3);
        QCOMPARE(t.scalar("select [月龄] from [学生档案] where [姓名]='无生日'").toInt(), 7);
        QCOMPARE(t.scalar("select [月龄] from [学生档案] where [姓名]='零'").toInt(), 0);
        QCOMPARE(t.scalar("select [月龄] from [学生档案] where [姓名]='有生日'").toInt(), 11);
        QVERIFY(!t.dm.ADODS_edityeyl.isOpen());
        // Again on the same day: nothing left to change.
        QCOMPARE(updateMonthAges(t.dm, t.clock.today()), 0);
    }

    void tenThousandChildrenInOneGo() {
        TestApp t;
        {
            Transaction tx(t.dm.mainADOC);
            Statement ins = t.dm.mainADOC.prepare(
                QStringLiteral("insert into [学生档案] ([姓名],[出生年月],[月龄]) values (:xm,:csny,0)"));
            for (int i = 0; i < 10000; ++i) {
                ins.bind("xm", QStringLiteral("幼儿%1").arg(i));
                ins.bind("csny", QDate(2019, 1, 1).addDays(i % 1500).toString(Qt::ISODate));
                ins.execute();
            }
            tx.commit();
        }
        const int changed = updateMonthAges(t.dm, t.clock.today());
        QVERIFY(changed > 9900);
        QCOMPARE(t.scalar("select [月龄] from [学生档案] where [姓名]='幼儿0'").toInt(),
                 int(QDate(2019, 1, 1).daysTo(QDate(2024, 5, 17)) / 30.4375));
    }
};
TAZUVE_TEST(MonthAgeTest)

#include "tst_signin.moc"
