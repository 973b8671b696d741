#include "ShellFixture.h"
#include "TestMain.h"

#include "app/Modules.h"
#include "app/ReloginForm.h"
#include "data/Catalogue.h"
#include "data/Schema.h"
#include "ui/DateEdit.h"
#include "ui/Openers.h"
#include "ui/Permission.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>

namespace {

// Every gated command and its refusal, as operators are told them.
const std::pair<const char*, const char*> kRefusals[] = {
    {"幼儿园设置", "对不起，你无权进行幼儿园设置！"},
    {"班级设置", "对不起，你无权进行班级设置！"},
    {"介绍人信息", "对不起，你无权进行介绍人信息操作！"},
    {"幼儿档案资料", "对不起，你无权进行幼儿档案资料管理！"},
    {"教工档案资料", "对不起，你无权进行教工档案资料管理！"},
    {"幼儿收退费", "对不起，你无权进行幼儿收退费管理！"},
    {"幼儿体检", "对不起，你无权进行幼儿体检管理！"},
    {"支付工资", "对不起，你无权进行支付工资管理！"},
    {"借贷登记", "对不起，你无权进行借贷登记管理！"},
    {"支付佣金", "对不起，你无权进行支付佣金管理！"},
    {"其它收支", "对不起，你无权进行其它收支管理！"},
    {"日常工作", "对不起，你无权进行日常工作管理！"},
    {"幼儿考勤", "对不起，你无权进行幼儿考勤管理！"},
    {"收支日记帐", "对不起，你无权进行收支日记帐管理！"},
    {"月结", "对不起，你无权进行月结操作！"},
    {"操作权限", "对不起，你无权进行操作权限设置！"},
    {"数据备份", "对不起，你无权进行数据备份操作！"},
    {"数据恢复", "对不起，你无权进行数据恢复操作！"},
    {"数据压缩", "对不起，你无权进行数据压缩操作！"},
    {"数据清理", "对不起，你无权进行数据清理操作！"},
    {"操作日志", "对不起，你无权查看操作日志！"},
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void menusOutlookBarAndToolbarCarryTheCommands() {
        ShellApp a;
        TmainForm& m = *a.shell.main;
        const QList<QPair<QString, QStringList>> menus = {
            {"N1", {"N8", "N9", "N10", "N11", "N12"}},
            {"N2", {"N13", "N32", "N14", "N15", "N16", "N17", "N3", "N33", "N35", "N34"}},
            {"N4", {"N24", "N25", "N26", "N27", "N28", "N40"}},
            {"N5", {"N29", "N31"}},
        };
        QStringList captions;
        for (const auto& [menu, entries] : menus) {
            auto* mm = m.findChild<QMenu*>(menu);
            QVERIFY2(mm, qPrintable(menu));
            QStringList names;
            for (QAction* act : mm->actions()) {
                names << act->objectName();
                captions << act->text();
            }
            QCOMPARE(names, entries);
        }
        QCOMPARE(m.N1->title(), QStringLiteral("基本数据"));
        QCOMPARE(m.N2->title(), QStringLiteral("日常操作"));
        QCOMPARE(m.N4->title(), QStringLiteral("系统维护"));
        QCOMPARE(m.findChild<QAction*>("N6")->text(), QStringLiteral("设置输入法"));
        QCOMPARE(m.findChild<QAction*>("N7")->text(), QStringLiteral("退出系统"));

        // The outlook bar repeats the four menus, in order, with the first group open.
        QCOMPARE(m.fcOutlookBar1->count(), 4);
        QCOMPARE(m.fcOutlookBar1->currentIndex(), 0);
        QCOMPARE(m.fcOutlookBar1->itemText(0), QStringLiteral("基本数据"));
        QStringList outlook;
        for (const char* list : {"fcOutlookBar1OutlookList1", "fcOutlookBar1OutlookList2",
                                 "fcOutlookBar1OutlookList4", "fcOutlookBar1OutlookList5"}) {
            auto* lw = m.findChild<QListWidget*>(list);
            QVERIFY2(lw, list);
            for (int i = 0; i < lw->count(); ++i)
                outlook << lw->item(i)->text();
        }
        QCOMPARE(outlook, captions);

        QStringList toolbar;
        for (QAction* act : m.ToolBar1->actions()) {
            if (act->isSeparator()) {
                toolbar << act->objectName();
                continue;
            }
            auto* b = qobject_cast<QToolButton*>(m.ToolBar1->widgetForAction(act));
            QVERIFY(b && !b->icon().isNull());
            toolbar << b->objectName() + "=" + b->text();
        }
        QCOMPARE(toolbar,
                 QStringList({"ToolButton6=每日提醒", "ToolButton7=收支日记帐", "ToolButton8",
                              "ToolButton1=更改密码", "ToolButton2=背景图片", "ToolButton3=幼儿园设置",
                              "ToolButton4=重新登陆", "ToolButton5=退出系统"}));
        QVERIFY(m.findChild<QWidget*>("Image1"));
        QCOMPARE(m.StatusBar1->findChildren<QLabel*>().size(), 3);
    }

    void everyWindowIsFoundByItsClassName() {
        ShellApp a;
        for (QWidget* w : a.shell.windows())
            QCOMPARE(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
    }

    void superUserPassesEveryGateWithoutRights() {
        ShellApp a;
        QCOMPARE(a.t.count("工作人员操作权限"), 0);
        a.t.dm.mainADOC.exec("drop table [工作人员操作权限]"); // nothing is read for the super user
        for (const auto& [f, refusal] : kRefusals)
            QVERIFY2(CheckPermission(*a.t.ctx, QString::fromUtf8(f)), f);
        QVERIFY(a.t.messages.log.isEmpty());
    }

    void operatorGateFollowsItsRow_data() {
        QTest::addColumn<QVariant>("right");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("yes") << QVariant(true) << true;
        QTest::newRow("no") << QVariant(false) << false;
        QTest::newRow("null") << QVariant() << false;
        QTest::newRow("no row") << QVariant(QStringLiteral("none")) << false;
    }
    void operatorGateFollowsItsRow() {
        QFETCH(QVariant, right);
        QFETCH(bool, allowed);
        ShellApp a;
        const bool hasRow = right != QVariant(QStringLiteral("none"));
        QVariantMap rights;
        if (hasRow) rights.insert("班级设置", right);
        a.addOperator("王老师", "1", rights);
        a.t.ctx->session.setOperator("王老师");
        int prepared = 0;
        a.addModule("班级设置", &prepared);
        TmainForm& m = *a.shell.main;

        // Menu entry and outlook entry are one command: the same answer, the same window.
        m.findChild<QAction*>("N9")->trigger();
        m.fcOutlookBar1OutlookList1Items1Click();
        if (allowed) {
            QVERIFY(a.t.messages.log.isEmpty());
            QCOMPARE(prepared, 2);
            QCOMPARE(a.t.modal.shown, QStringList({"module:班级设置", "module:班级设置"}));
        } else {
            QCOMPARE(a.t.messages.log.size(), 2);
            for (const auto& e : a.t.messages.log) {
                QCOMPARE(e.kind, QStringLiteral("error"));
                QCOMPARE(e.title, QStringLiteral("操作禁止"));
                QCOMPARE(e.text, QStringLiteral("对不起，你无权进行班级设置！"));
            }
            QCOMPARE(prepared, 0);
            QVERIFY(a.t.modal.shown.isEmpty());
        }
        QVERIFY(!a.t.dm.ADOQ_findgzqx.isOpen());
    }

    void rightForOneFunctionOpensNoOther() {
        ShellApp a;
        a.addOperator("王老师", "1", {{"班级设置", true}});
        a.addOperator("李会计", "1", {{"幼儿收退费", true}});
        a.t.ctx->session.setOperator("王老师");
        QVERIFY(CheckPermission(*a.t.ctx, "班级设置"));
        QVERIFY(!CheckPermission(*a.t.ctx, "幼儿收退费"));
        QCOMPARE(a.t.messages.lastText(), QStringLiteral("对不起，你无权进行幼儿收退费管理！"));
    }

    void everyGatedCommandHasItsOwnRefusal() {
        ShellApp a;
        a.addOperator("王老师", "1");
        a.t.ctx->session.setOperator("王老师");
        TmainForm& m = *a.shell.main;
        // Through the entries the operator uses; "收支日记帐" only on the toolbar.
        for (const char* entry : {"N8",  "N9", "N10", "N11", "N12", "N13", "N32", "N14", "N15", "N16",
                                  "N17", "N3", "N33", "N35", "N24", "N25", "N26", "N27", "N28", "N40"})
            m.findChild<QAction*>(entry)->trigger();
        m.ToolButton7Click();
        m.findChild<QToolButton*>("ToolButton3")->click();
        QStringList expected;
        for (const auto& [f, refusal] : kRefusals)
            if (QString::fromUtf8(f) != QStringLiteral("收支日记帐")) expected << QString::fromUtf8(refusal);
        expected << "对不起，你无权进行收支日记帐管理！"
                 << "对不起，你无权进行幼儿园设置！";
        QCOMPARE(a.t.messages.texts(), expected);
        QCOMPARE(QSet<QString>(expected.begin(), expected.end()).size(), 21);
        QVERIFY(a.t.modal.shown.isEmpty());
    }

    void commandNotInstalledPassesTheGateFirst() {
        ShellApp a;
        a.shell.main->N13Click();
        QCOMPARE(a.t.messages.texts(), QStringList{QStringLiteral("该功能尚未安装。")});
        a.addOperator("王老师", "1");
        a.t.ctx->session.setOperator("王老师");
        a.t.messages.clear();
        a.shell.main->N13Click();
        QCOMPARE(a.t.messages.texts(), QStringList{QStringLiteral("对不起，你无权进行幼儿收退费管理！")});
    }

    void failedPreparationShowsNoWindow() {
        ShellApp a;
        int prepared = 0;
        a.addModule("支付工资", &prepared, false);
        a.shell.main->N14Click();
        QCOMPARE(prepared, 1);
        QVERIFY(a.t.modal.shown.isEmpty());
    }

    void reloginChangesTheGatesAnswerAtOnce() {
        ShellApp a;
        a.addOperator("王老师", "wang", {{"介绍人信息", false}});
        int prepared = 0;
        a.addModule("介绍人信息", &prepared);
        TmainForm& m = *a.shell.main;
        m.N10Click();
        QCOMPARE(prepared, 1);

        a.t.modal.then([](QDialog& d) {
            auto& r = static_cast<TreloginForm&>(d);
            QCOMPARE(r.windowTitle(), QStringLiteral("重新登录"));
            QCOMPARE(r.ComboBox1->count(), 2);
            QCOMPARE(r.ComboBox1->currentIndex(), 0);
            QVERIFY(r.Edit1->text().isEmpty());
            r.ComboBox1->setCurrentIndex(r.ComboBox1->findText("王老师"));
            r.Edit1->setText("wang");
            r.BitBtn1->click();
        });
        m.ToolButton4Click();
        QCOMPARE(a.t.ctx->session.operatorName(), QStringLiteral("王老师"));
        QCOMPARE(m.panelText(1), QStringLiteral(" 操作人员：王老师"));
        m.N10Click();
        QCOMPARE(prepared, 1);
        QCOMPARE(a.t.messages.lastText(), QStringLiteral("对不起，你无权进行介绍人信息操作！"));
    }

    void reloginRefusals() {
        ShellApp a;
        a.addOperator("王老师", "wang");
        a.t.ctx->session.setOperator("超级用户");
        TreloginForm& r = *a.shell.relogin;
        QVERIFY(r.prepare());
        r.show();
        // Wrong password: the box is emptied, nothing changes.
        r.ComboBox1->setCurrentIndex(1);
        r.Edit1->setText("wang ");
        r.BitBtn1->click();
        QCOMPARE(a.t.messages.lastText(), QStringLiteral("您输入的密码不对，不能登录！"));
        QVERIFY(r.Edit1->text().isEmpty());
        QVERIFY(r.isVisible());
        // Nothing selected: nobody of that name.
        r.ComboBox1->setCurrentIndex(-1);
        r.Edit1->setText("wang");
        r.BitBtn1->click();
        QCOMPARE(a.t.messages.lastText(), QStringLiteral("查无此人！"));
        QCOMPARE(r.ComboBox1->currentIndex(), -1);
        QCOMPARE(a.t.ctx->session.operatorName(), QStringLiteral("超级用户"));
        QCOMPARE(a.shell.main->panelText(1), QStringLiteral(" 操作人员：超级用户"));
        // Cancel leaves the operator as it was.
        r.BitBtn2->click();
        QVERIFY(!r.isVisible());
        QCOMPARE(a.t.ctx->session.operatorName(), QStringLiteral("超级用户"));
    }

    void exitCancelledKeepsEverything() {
        ShellApp a;
        a.shell.main->show();
        a.shell.login->hide();
        QSignalSpy ended(a.shell.login.get(), &TLoginForm::programEnded);
        int backups = 0;
        QObject::connect(a.shell.main.get(), &TmainForm::exiting, [&] { ++backups; });
        a.t.messages.answers = {false, false};
        a.shell.main->close(); // the close box
        a.shell.main->N7Click();
        QCOMPARE(a.t.messages.log.size(), 2);
        for (const auto& e : a.t.messages.log) {
            QCOMPARE(e.kind, QStringLiteral("question"));
            QCOMPARE(e.title, QStringLiteral("提示信息"));
            QCOMPARE(e.text, QStringLiteral("您确定退出本系统吗？"));
        }
        QVERIFY(a.shell.main->isVisible());
        QVERIFY(a.t.dm.mainADOC.isOpen());
        QCOMPARE(backups, 0);
        QCOMPARE(ended.count(), 0);
    }

    void exitConfirmedRunsTheBackupHookAndEndsTheRun() {
        ShellApp a;
        a.shell.main->show();
        a.shell.login->hide();
        QSignalSpy ended(a.shell.login.get(), &TLoginForm::programEnded);
        bool openDuringBackup = false;
        QObject::connect(a.shell.main.get(), &TmainForm::exiting,
                         [&] { openDuringBackup = a.t.dm.mainADOC.isOpen(); });
        a.t.messages.answers = {true};
        a.shell.main->findChild<QToolButton*>("ToolButton5")->click();
        QCOMPARE(a.t.messages.log.size(), 1); // asked once
        QVERIFY(openDuringBackup);
        QVERIFY(!a.t.dm.mainADOC.isOpen());
        QVERIFY(!a.shell.main->isVisible());
        QCOMPARE(ended.count(), 1);
    }

    // Every command of the menus, the outlook bar and the toolbar is one entry of the dispatcher:
    // the functions of the rights catalogue behind their right, the others without a gate.
    void everyCommandIsInTheDispatcher() {
        ShellApp a;
        const auto modules = installModules(a.shell);
        TmainForm& main = *a.shell.main;
        Dispatcher& d = main.dispatcher();
        using Gate = Dispatcher::Gate;
        for (const catalogue::Function& f : catalogue::functions()) {
            QVERIFY2(d.has(f.name), qPrintable(f.name));
            QCOMPARE(d.gateOf(f.name), Gate::Right);
        }
        const QStringList ungated = {"每日提醒",   "更改密码", "背景图片", "重新登陆",
                                     "设置输入法", "版权信息", "系统介绍", "退出系统"};
        for (const QString& c : ungated) {
            QVERIFY2(d.has(c), qPrintable(c));
            QCOMPARE(d.gateOf(c), Gate::None);
        }
        QStringList captions;
        for (const QAction* top : main.menuBar()->actions()) {
            if (!top->menu())
                captions << top->text();
            else
                for (const QAction* entry : top->menu()->actions())
                    if (!entry->isSeparator()) captions << entry->text();
        }
        for (const QToolButton* b : main.ToolBar1->findChildren<QToolButton*>())
            if (!b->text().isEmpty() && b->objectName().startsWith("ToolButton")) captions << b->text();
        for (const QListWidget* list : main.fcOutlookBar1->findChildren<QListWidget*>())
            for (int i = 0; i < list->count(); ++i)
                captions << list->item(i)->text();
        QVERIFY(captions.size() > 30);
        for (const QString& c : captions)
            QVERIFY2(d.has(c), qPrintable(c));

        // An operator without any right still has every command without a gate.
        a.addOperator("王老师", "1");
        a.t.ctx->session.setOperator("王老师");
        for (const QString& c : ungated) {
            if (c == "退出系统") continue;
            a.t.modal.then([](QDialog& w) { w.reject(); });
            main.command(c);
        }
        for (const auto& m : a.t.messages.log)
            QVERIFY2(m.title != QStringLiteral("操作禁止"), qPrintable(m.text));
        QCOMPARE(a.t.modal.shown.size(), 7);
    }

    void aboutWindowsOpenModally() {
        ShellApp a;
        a.shell.main->N29Click();
        a.shell.main->fcOutlookBar1OutlookList5Items1Click();
        QCOMPARE(a.t.modal.shown, QStringList({"TbqxxForm", "TxtjsForm"}));
    }
};
TAZUVE_TEST(MainWindowTest)

class OpenersTest : public QObject {
    Q_OBJECT
private slots:
    void classListStartsWithAllClasses() {
        TestApp t;
        t.insert("班级", {{"班级名称", "小一班"}});
        t.insert("班级", {{"班级名称", "大二班"}});
        QComboBox box;
        box.addItem("旧的");
        openers::fillClassList(&box, t.dm);
        QStringList items;
        for (int i = 0; i < box.count(); ++i)
            items << box.itemText(i);
        QCOMPARE(items, QStringList({"所有班级", "小一班", "大二班"}));
        QCOMPARE(box.currentIndex(), 0);
        QVERIFY(!t.dm.ADODS_list.isOpen());
    }

    void engineRefusalKeepsTheListClosed() {
        TestApp t;
        t.dm.mainADOC.exec("drop table [介绍人]");
        QVERIFY(!openers::openDataset(t.messages, t.dm.ADODS_jsr));
        QCOMPARE(t.messages.log.size(), 1);
        QVERIFY(!t.dm.ADODS_jsr.isOpen());
    }
};
TAZUVE_TEST(OpenersTest)

#include "tst_mainwindow.moc"
