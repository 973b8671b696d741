#include "ShellFixture.h"
#include "TestMain.h"

#include "app/Modules.h"
#include "ui/DateEdit.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

void settings(TestApp& t, bool atSignIn) {
    t.dm.mainADOC.exec("update [提醒设置] set [生日提醒]=3,[工作提醒]=3,[每日提醒]=:c", {{"c", atSignIn}});
}

} // namespace

// Examinations, daily work and the reminders as the main window and the sign-in open them.
class DailyDeskTest : public QObject {
    Q_OBJECT
private slots:
    void openersPrepareTheLists_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("examinations, menu") << "N32"
                                            << "TyetjjlForm"
                                            << "2024-05-01"
                                            << "2024-05-17"
                                            << "ADODS_yetj"
                                            << "学生体检"
                                            << "体检时间";
        QTest::newRow("daily work, menu") << "N3"
                                          << "TrcgzForm"
                                          << "2024-05-17"
                                          << "2024-06-16"
                                          << "ADODS_rcgz"
                                          << "日常工作"
                                          << "日期";
    }
    void openersPrepareTheLists() {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, dataset);
        QFETCH(QString, table);
        QFETCH(QString, column);
        ShellApp a;
        const auto modules = installModules(a.shell);
        // A day on each side of the period and both its ends: the ends are in it.
        const QDate first = QDate::fromString(from, Qt::ISODate), last = QDate::fromString(to, Qt::ISODate);
        for (const QDate& day : {first.addDays(-1), first, last, last.addDays(1)})
            a.t.insert(table, {{column, day}});
        Dataset* ds = a.t.dm.dataset(dataset);
        QString shownFrom, shownTo, filter;
        bool open = false;
        int rows = -1;
        a.t.modal.then([&](QDialog& d) {
            shownFrom = d.findChild<DateEdit*>("DateEdit1")->text();
            shownTo = d.findChild<DateEdit*>("DateEdit2")->text();
            open = ds->isOpen() && ds->isFiltered();
            filter = ds->filter().text();
            rows = ds->recordCount();
            d.reject();
        });
        a.shell.main->findChild<QAction*>(entry)->trigger();
        QCOMPARE(a.t.modal.shown, QStringList{window});
        QCOMPARE(shownFrom, from);
        QCOMPARE(shownTo, to);
        QVERIFY(open);
        QCOMPARE(filter, QStringLiteral("[%1]>='%2' and [%1]<='%3'").arg(column, from, to));
        QCOMPARE(rows, 2);
        QVERIFY(!ds->isOpen());
        QVERIFY(a.t.messages.log.isEmpty());
    }

    // 幼儿考勤 behind its own right, in the menu and the bar of groups beside 日常工作; its refund
    // books money and asks for the fee right as well.
    void attendanceBehindItsRight() {
        ShellApp a;
        const auto modules = installModules(a.shell);
        a.t.insert("班级", {{"班级名称", "大班"}});
        a.t.insert("学生档案", {{"学号", "01"}, {"姓名", "小明"}, {"班级名称", "大班"}});
        a.addOperator("王老师", "1", {{"幼儿考勤", false}});
        a.addOperator("李老师", "1", {{"幼儿考勤", true}, {"幼儿收退费", false}});
        a.addOperator("张会计", "1", {{"幼儿考勤", true}, {"幼儿收退费", true}});
        QAction* entry = a.shell.main->findChild<QAction*>("N33");
        QVERIFY(entry);
        QCOMPARE(entry->text(), QStringLiteral("幼儿考勤"));
        auto* bar = a.shell.main->findChild<QListWidget*>("fcOutlookBar1OutlookList2");
        QVERIFY(!bar->findItems(QStringLiteral("幼儿考勤"), Qt::MatchExactly).isEmpty());

        a.t.ctx->session.setOperator("王老师");
        entry->trigger();
        QVERIFY(a.t.modal.shown.isEmpty());
        QCOMPARE(a.t.messages.lastText(), QStringLiteral("对不起，你无权进行幼儿考勤管理！"));

        a.t.messages.clear();
        a.t.ctx->session.setOperator("张会计");
        a.t.modal.then([&](QDialog& d) {
            auto& f = static_cast<TyekqForm&>(d);
            QCOMPARE(f.ComboBox1->currentText(), QStringLiteral("大班"));
            a.t.modal.then([](QDialog& r) { r.reject(); });
            f.BitBtn3->click();
            d.reject();
        });
        entry->trigger();
        QCOMPARE(a.t.modal.shown, (QStringList{"TyekqForm", "ThsftfForm"}));
        QVERIFY(a.t.messages.log.isEmpty());
        a.t.ctx->session.setOperator("李老师");
        a.t.modal.shown.clear();
        a.t.modal.then([](QDialog& d) {
            static_cast<TyekqForm&>(d).BitBtn3->click();
            d.reject();
        });
        entry->trigger();
        QCOMPARE(a.t.modal.shown, QStringList{"TyekqForm"});
        QCOMPARE(a.t.messages.texts(), QStringList{"对不起，你无权进行幼儿收退费管理！"});
    }

    // The outlook entries are the same commands; the gate answers for them.
    void gateStandsBeforeBoth() {
        ShellApp a;
        const auto modules = installModules(a.shell);
        a.addOperator("王老师", "1", {{"幼儿体检", false}, {"日常工作", true}});
        a.t.ctx->session.setOperator("王老师");
        a.shell.main->fcOutlookBar1OutlookList2Items1Click();
        QVERIFY(a.t.modal.shown.isEmpty());
        QCOMPARE(a.t.messages.lastText(), QStringLiteral("对不起，你无权进行幼儿体检管理！"));
        QCOMPARE(a.t.messages.lastTitle(), QStringLiteral("操作禁止"));
        a.t.modal.then([](QDialog& d) { d.reject(); });
        a.shell.main->fcOutlookBar1OutlookList2Items6Click();
        QCOMPARE(a.t.modal.shown, QStringList{"TrcgzForm"});
    }

    // [每日提醒] off: the sign-in ends with the main window alone; the toolbar button still
    // computes and shows the reminders. On, with only work due: the window opens on the work.
    void signInAndToolbar() {
        for (const bool on : {false, true}) {
            TestApp t;
            settings(t, on);
            t.insert("日常工作", {{"日期", "2024-05-18"}, {"工作主题", "家长会"}});
            Shell shell(*t.ctx);
            std::unique_ptr<InstalledModules> modules;
            shell.deskMade = [&] { modules = installModules(shell); };
            QString page;
            t.modal.then([&](QDialog& d) {
                auto* pages = d.findChild<QTabWidget*>("PageControl1");
                page = pages->tabText(pages->currentIndex());
                d.close();
            });
            shell.login->Edit1->setText("7305");
            shell.login->BitBtn1->click();
            QVERIFY(shell.main->isVisible());
            QCOMPARE(t.modal.shown, on ? QStringList{"TmrtxForm"} : QStringList{});
            if (on) QCOMPARE(page, QStringLiteral("日常工作提醒"));

            t.modal.shown.clear();
            t.modal.steps.clear();
            int work = -1;
            t.modal.then([&](QDialog& d) {
                auto* pages = d.findChild<QTabWidget*>("PageControl1");
                page = pages->tabText(pages->currentIndex());
                work = t.dm.ADODS_tmpgztx.recordCount();
                d.close();
            });
            shell.main->findChild<QToolButton*>("ToolButton6")->click();
            QCOMPARE(t.modal.shown, QStringList{"TmrtxForm"});
            QCOMPARE(page, QStringLiteral("幼儿生日提醒"));
            QCOMPARE(work, 1);
            QVERIFY(t.messages.log.isEmpty());
        }
    }
};

TAZUVE_TEST(DailyDeskTest)
#include "tst_daily_desk.moc"
