#include "LogRows.h"
#include "ShellFixture.h"
#include "TestMain.h"

#include "accounts/FeeWindows.h"
#include "app/ChangePasswordForm.h"
#include "app/Modules.h"
#include "app/ReloginForm.h"
#include "app/UserInfoForm.h"
#include "ui/CurrencyEdit.h"
#include "ui/PickTree.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

void signIn(QComboBox* operators, QLineEdit* password, QPushButton* button, const QString& name,
            const QString& typed) {
    operators->setCurrentIndex(operators->findText(name));
    emit operators->activated(operators->currentIndex());
    password->setText(typed);
    button->click();
}

void press(QWidget& window, const char* name) {
    auto* b = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

} // namespace

// What the desk's own windows leave in the operations log.
class AppLogTest : public QObject {
    Q_OBJECT
private slots:
    // The kindergarten's information is saved at every closing of its window; only a closing that
    // changed something is in the log, with what it changed.
    void kindergartenInformationChangesAreLogged() {
        ShellApp a;
        a.t.dm.mainADOC.exec("update [用户信息] set [用户名称]='阳光幼儿园',[园长]='李'");
        a.addOperator("王老师", "1", {{"幼儿园设置", true}});
        a.t.ctx->session.setOperator("王老师");
        a.t.modal.then([](QDialog& d) { d.close(); });
        a.shell.main->N8Click();
        QCOMPARE(logRows(a.t.dm.mainADOC), QList<QStringList>{});
        a.t.modal.then([](QDialog& d) {
            auto& w = static_cast<TuserinfoForm&>(d);
            w.Edit3->setText("025-5210");
            w.Edit4->setText("张园长");
            w.close();
        });
        a.shell.main->N8Click();
        QCOMPARE(wholeLogRows(a.t.dm.mainADOC),
                 (QList<QStringList>{{"王老师", "幼儿园设置", "修改",
                                      "阳光幼儿园：联系电话 （空）→025-5210，园长 李→张园长"}}));
    }

    // A booking made at the fee desk and deleted again from the fee records, by an operator who
    // mistyped the password once: each stands in the log with who, what and the amounts.
    void bookingAndItsDeletionStandWithTheSignIn() {
        ShellApp a;
        a.t.insert("班级", {{"班级名称", "大班"}});
        a.t.insert("学生档案", {{"学号", "001"}, {"姓名", "小明"}, {"班级名称", "大班"}});
        a.t.insert("收费标准", {{"标准名称", "全托"}, {"保教费", "1200.00"}});
        a.addOperator("王老师", "1", {{"幼儿收退费", true}});
        TLoginForm& login = *a.shell.login;
        login.FormCreate();
        login.show();
        signIn(login.ComboBox1, login.Edit1, login.BitBtn1, "王老师", "2");
        signIn(login.ComboBox1, login.Edit1, login.BitBtn1, "王老师", "1");
        QVERIFY(!login.isVisible());
        const auto modules = installModules(a.shell);

        a.t.messages.answers = {true};
        a.t.modal.then([&](QDialog& list) {
            press(list, "SpeedButton1");
            QVERIFY(a.t.dm.ADODS_yestf.locate("学生姓名", "小明"));
            press(list, "SpeedButton2");
            list.reject();
        });
        a.t.modal.then([](QDialog& d) {
            auto& desk = static_cast<TyesfsForm&>(d);
            QVERIFY(desk.TreeView1->choose("大班", "小明"));
            desk.ComboBox1->setCurrentIndex(desk.ComboBox1->findText("全托"));
            desk.findChild<CurrencyEdit*>("CurrencyEdit11")->setText("200.00");
            desk.BitBtn1->click();
            desk.reject();
        });
        a.shell.main->findChild<QAction*>("N13")->trigger();
        QCOMPARE(a.t.count("幼儿收退费"), 0);
        const QString booking = QStringLiteral("小明 大班 2024-05-17 合计 1000.00 退费 200.00");
        QCOMPARE(wholeLogRows(a.t.dm.mainADOC),
                 (QList<QStringList>{{"王老师", "系统登录", "登录失败", "密码不正确（连续第 1 次）"},
                                     {"王老师", "系统登录", "登录", ""},
                                     {"王老师", "幼儿收退费", "增加", booking},
                                     {"王老师", "幼儿收退费", "删除", booking}}));
    }

    // The re-login names whom it takes over from; the password change is told, and a wrong old
    // password is a failed try like any other; no password is ever in the log.
    void reloginAndPasswordChangeAreLogged() {
        ShellApp a;
        a.addOperator("王老师", "secret-1");
        a.t.ctx->session.setOperator("超级用户");
        TreloginForm& r = *a.shell.relogin;
        QVERIFY(r.prepare());
        signIn(r.ComboBox1, r.Edit1, r.BitBtn1, "王老师", "secret-1");
        QCOMPARE(a.t.ctx->session.operatorName(), QStringLiteral("王老师"));
        TchangemmForm& c = *a.shell.changemm;
        for (const char* old : {"wrong-9", "secret-1"}) {
            c.Edit1->setText(QString::fromLatin1(old));
            c.Edit2->setText("secret-2");
            c.Edit3->setText("secret-2");
            c.BitBtn1->click();
        }
        QCOMPARE(a.t.messages.lastText(), QStringLiteral("密码已更改！"));
        const QList<QStringList> rows = wholeLogRows(a.t.dm.mainADOC);
        QCOMPARE(rows, (QList<QStringList>{{"王老师", "重新登陆", "登录", "接替操作人员“超级用户”"},
                                           {"王老师", "更改密码", "登录失败", "密码不正确（连续第 1 次）"},
                                           {"王老师", "更改密码", "修改", "操作人员“王老师”的密码"}}));
        for (const QStringList& row : rows)
            QVERIFY(!row.join(' ').contains("secret") && !row.join(' ').contains("wrong"));
    }
};

TAZUVE_TEST(AppLogTest)
#include "tst_app_log.moc"
