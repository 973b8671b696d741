#include "ShellFixture.h"
#include "TestMain.h"

#include "app/Modules.h"
#include "data/Catalogue.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTest>

// "收支统计图" stands under 日常操作 in the menu and the side bar, behind the journal's right: no
// right of its own in the catalogue or the rights window.
class YearChartsModuleTest : public QObject {
    Q_OBJECT
private slots:
    void behindTheJournalsRight() {
        ShellApp a;
        const auto modules = installModules(a.shell);
        QVERIFY(!catalogue::find("收支统计图"));
        QCOMPARE(catalogue::rightFor("收支统计图")->name, QString("收支日记帐"));

        QAction* entry = a.shell.main->findChild<QAction*>("N34");
        QVERIFY(entry);
        QVERIFY(a.shell.main->N2->actions().contains(entry));
        QCOMPARE(entry->text(), QString("收支统计图"));
        auto* side = a.shell.main->findChild<QListWidget*>("fcOutlookBar1OutlookList2");
        QVERIFY(side);
        QVERIFY(!side->findItems("收支统计图", Qt::MatchExactly).isEmpty());

        // Refused with the journal's refusal, the window not made ready.
        a.addOperator("王老师", "1", {{"收支日记帐", false}, {"幼儿收退费", true}});
        a.t.ctx->session.setOperator("王老师");
        entry->trigger();
        QVERIFY(a.t.modal.shown.isEmpty());
        QCOMPARE(a.t.messages.lastTitle(), QString("操作禁止"));
        QCOMPARE(a.t.messages.lastText(), QString("对不起，你无权进行收支日记帐管理！"));

        // With the journal's right it opens on the current year, from the side bar as from the menu.
        a.addOperator("李会计", "1", {{"收支日记帐", true}});
        a.t.ctx->session.setOperator("李会计");
        a.t.messages.clear();
        a.t.clock.setToday(QDate(2025, 3, 2));
        int year = 0;
        a.t.modal.then([&](QDialog& d) {
            year = d.findChild<QSpinBox*>("SpinEdit1")->value();
            d.reject();
        });
        a.t.modal.then([](QDialog& d) { d.reject(); });
        entry->trigger();
        side->itemClicked(side->findItems("收支统计图", Qt::MatchExactly).first());
        QCOMPARE(a.t.modal.shown, (QStringList{"TsztjtForm", "TsztjtForm"}));
        QCOMPARE(year, 2025);
        QVERIFY(a.t.messages.log.isEmpty());
    }
};

TAZUVE_TEST(YearChartsModuleTest)
#include "tst_year_charts_module.moc"
