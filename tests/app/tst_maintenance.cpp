#include "ShellFixture.h"
#include "TestMain.h"

#include "app/Modules.h"
#include "core/Settings.h"
#include "data/Schema.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The maintenance functions open from the main window behind the gate, and the automatic
// backup runs in the exit.
class MaintenanceShellTest : public QObject {
    Q_OBJECT
private slots:
    void entriesOpenTheirWindows_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("outlookRow");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("title");
        QTest::newRow("操作权限") << "N24" << 0 << "TczszForm"
                                  << "操作人员权限设置";
        QTest::newRow("数据备份") << "N25" << 1 << "TbackupForm"
                                  << "数据备份";
        QTest::newRow("数据恢复") << "N26" << 2 << "TrestoreForm"
                                  << "数据恢复";
        QTest::newRow("数据压缩") << "N27" << 3 << "TsjysForm"
                                  << "数据压缩";
        QTest::newRow("数据清理") << "N28" << 4 << "TsjqlForm"
                                  << "数据清理";
    }
    void entriesOpenTheirWindows() {
        QFETCH(QString, entry);
        QFETCH(int, outlookRow);
        QFETCH(QString, window);
        QFETCH(QString, title);
        ShellApp a;
        const auto modules = installModules(a.shell);
        a.addOperator("王老师", "1");
        QStringList seen;
        for (int way = 0; way < 2; ++way) {
            a.t.modal.then([&](QDialog& d) {
                seen << d.windowTitle();
                if (auto* box = d.findChild<QLineEdit*>("Edit1"); box && d.objectName() != "TczszForm")
                    seen << box->text();
                if (d.objectName() == "TczszForm") seen << a.t.dm.ADOQ_czqx.param("czry").toString();
                d.reject();
            });
        }
        a.shell.main->findChild<QAction*>(entry)->trigger();
        TmainForm& main = *a.shell.main;
        void (TmainForm::*outlook[])() = {&TmainForm::fcOutlookBar1OutlookList4Items0Click,
                                          &TmainForm::fcOutlookBar1OutlookList4Items1Click,
                                          &TmainForm::fcOutlookBar1OutlookList4Items2Click,
                                          &TmainForm::fcOutlookBar1OutlookList4Items3Click,
                                          &TmainForm::fcOutlookBar1OutlookList4Items4Click};
        (main.*outlook[outlookRow])();
        QCOMPARE(a.t.modal.shown, QStringList({window, window}));
        QVERIFY(a.t.messages.log.isEmpty());
        QStringList once{title};
        if (window == "TbackupForm" || window == "TrestoreForm") once << a.t.folder() + "backup";
        if (window == "TczszForm") once << "王老师";
        QCOMPARE(seen, once + once);
    }

    void refusedOperatorOpensNothing() {
        ShellApp a;
        const auto modules = installModules(a.shell);
        a.addOperator("王老师", "1", {{"数据恢复", false}});
        a.t.ctx->session.setOperator("王老师");
        a.shell.main->N26Click();
        QVERIFY(a.t.modal.shown.isEmpty());
        QCOMPARE(a.t.messages.lastTitle(), QStringLiteral("操作禁止"));
        QCOMPARE(a.t.messages.lastText(), QStringLiteral("对不起，你无权进行数据恢复操作！"));
    }

    void exitWritesTheDatedCopySilently() {
        ShellApp a(QDate(2024, 3, 15));
        const auto modules = installModules(a.shell);
        a.shell.main->show();
        a.t.messages.answers = {true};
        a.shell.main->N7Click();
        QCOMPARE(a.t.messages.log.size(), 1); // the question only
        QVERIFY(!a.t.dm.mainADOC.isOpen());
        const QString folder = a.t.ctx->settings.autoBackupFolder();
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"tazuve240315.ktb"});
        QVERIFY(Database::validateFile(folder + "/tazuve240315.ktb", Settings::defaultDatabasePassword(),
                                       schema::tableNames())
                    .ok());
    }

    void aFailedExitBackupIsToldAtTheNextSignInOnce() {
        ShellApp a;
        const auto modules = installModules(a.shell);
        QFile blocker(a.t.folder() + "blocked");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        a.t.ctx->settings.setAutoBackupFolder(a.t.folder() + "blocked/vtbak");
        a.shell.main->show();
        a.t.messages.answers = {true};
        a.shell.main->N7Click();
        QCOMPARE(a.t.messages.log.size(), 1); // the exit stays silent

        // The next run: the connection open again, two sign-ins.
        a.t.dm.openDatabase(a.t.paths.dataFile(), Settings::defaultDatabasePassword());
        TLoginForm& login = *a.shell.login;
        for (int i = 0; i < 2; ++i) {
            login.FormCreate();
            login.Edit1->setText("7305");
            login.BitBtn1->click();
        }
        QCOMPARE(a.t.messages.log.size(), 2);
        QCOMPARE(a.t.messages.log[1].kind, QStringLiteral("warning"));
        QVERIFY(a.t.messages.log[1].text.contains(a.t.folder() + "blocked/vtbak"));
    }

    void aRestoreWithoutTheSignedInOperatorReturnsToTheSignIn() {
        ShellApp a;
        const auto modules = installModules(a.shell);
        const QString copy = a.t.folder() + "before.ktb";
        a.t.dm.mainADOC.backupTo(copy);
        a.addOperator("王老师", "1", {{"数据恢复", true}});
        TLoginForm& login = *a.shell.login;
        login.FormCreate();
        login.ComboBox1->setCurrentIndex(login.ComboBox1->findText("王老师"));
        login.Edit1->setText("1");
        login.BitBtn1->click();
        QVERIFY(a.shell.main->isVisible());
        QVERIFY(!login.isVisible());

        a.t.modal.then([&](QDialog& d) {
            d.findChild<QLineEdit*>("Edit1")->setText(copy);
            d.findChild<QPushButton*>("BitBtn1")->click();
        });
        a.shell.main->N26Click();
        QCOMPARE(a.t.messages.texts(), QStringList({"恭喜，您已经恢复数据成功！",
                                                    "恢复的数据中没有操作人员“王老师”，请重新登录。"}));
        QCOMPARE(a.t.messages.log[1].kind, QStringLiteral("warning"));
        QVERIFY(!a.shell.main->isVisible());
        QVERIFY(login.isVisible());
        QVERIFY(a.t.ctx->session.operatorName().isEmpty());
        QCOMPARE(login.ComboBox1->count(), 1); // the operators of the restored file
        QVERIFY(login.Edit1->text().isEmpty());

        login.Edit1->setText("7305");
        login.BitBtn1->click();
        QVERIFY(a.shell.main->isVisible());
        QCOMPARE(a.t.ctx->session.operatorName(), QStringLiteral("超级用户"));
        QCOMPARE(a.shell.main->panelText(1), QStringLiteral(" 操作人员：超级用户"));
    }

    void aRestoreKeepingTheSignedInOperatorGoesOn() {
        ShellApp a;
        const auto modules = installModules(a.shell);
        const QString copy = a.t.folder() + "before.ktb";
        a.t.dm.mainADOC.backupTo(copy);
        a.shell.main->show();
        a.t.modal.then([&](QDialog& d) {
            d.findChild<QLineEdit*>("Edit1")->setText(copy);
            d.findChild<QPushButton*>("BitBtn1")->click();
        });
        a.shell.main->N26Click();
        QCOMPARE(a.t.messages.texts(), QStringList({"恭喜，您已经恢复数据成功！"}));
        QVERIFY(a.shell.main->isVisible());
        QCOMPARE(a.t.ctx->session.operatorName(), QStringLiteral("超级用户"));
    }
};
TAZUVE_TEST(MaintenanceShellTest)

#include "tst_maintenance.moc"
