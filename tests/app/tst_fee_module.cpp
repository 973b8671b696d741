#include "ShellFixture.h"
#include "TestMain.h"

#include "accounts/FeeWindows.h"
#include "app/Modules.h"
#include "ui/DateEdit.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

// "幼儿收退费" from the main window: the gate, the list on the current month, the fee desk's
// standards button opening the fee standards register.
class FeeModuleTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheCurrentMonth_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("first of the month") << QDate(2024, 5, 1) << QStringList{"五月一日"};
        QTest::newRow("in the month") << QDate(2024, 5, 17) << QStringList{"五月一日", "五月十七日"};
        QTest::newRow("last of the month")
            << QDate(2024, 5, 31) << QStringList{"五月一日", "五月十七日", "五月卅一日"};
    }
    void opensOnTheCurrentMonth() {
        QFETCH(QDate, today);
        QFETCH(QStringList, shown);
        ShellApp a(today);
        const auto modules = installModules(a.shell);
        a.t.insert("班级", {{"班级名称", "大班"}});
        for (const auto& [day, name] :
             {std::pair{"2024-04-30", "四月底"}, std::pair{"2024-05-01", "五月一日"},
              std::pair{"2024-05-17", "五月十七日"}, std::pair{"2024-05-31", "五月卅一日"},
              std::pair{"2024-06-01", "六月一日"}})
            a.t.insert("幼儿收退费", {{"日期", day}, {"学生姓名", QString::fromUtf8(name)}, {"合计金额", 1}});
        QStringList seen, boxes;
        QString title, filter;
        a.t.modal.then([&](QDialog& d) {
            title = d.windowTitle();
            Dataset& ds = a.t.dm.ADODS_yestf;
            filter = ds.isFiltered() ? ds.filter().text() : QString();
            for (int i = 0; i < ds.recordCount(); ++i)
                seen << ds.value(i, ds.fieldIndex("学生姓名")).toString();
            boxes << d.findChild<DateEdit*>("DateEdit1")->text()
                  << d.findChild<DateEdit*>("DateEdit2")->text()
                  << d.findChild<QComboBox*>("ComboBox1")->currentText()
                  << QString::number(d.findChild<QComboBox*>("ComboBox1")->count())
                  << d.findChild<QLineEdit*>("Edit1")->text();
            d.reject();
        });
        a.shell.main->findChild<QAction*>("N13")->trigger();
        QCOMPARE(a.t.modal.shown, QStringList{"TyesfForm"});
        QCOMPARE(title, QStringLiteral("幼儿收退费"));
        QCOMPARE(seen, shown);
        QCOMPARE(filter,
                 QStringLiteral("[日期]>='2024-05-01' and [日期]<='%1'").arg(today.toString(Qt::ISODate)));
        QCOMPARE(boxes, (QStringList{"2024-05-01", today.toString(Qt::ISODate), "所有班级", "2", ""}));
        QVERIFY(a.t.messages.log.isEmpty());
        QVERIFY(!a.t.dm.ADODS_yestf.isOpen());
    }

    void refusedOperatorSeesNoFees() {
        ShellApp a;
        const auto modules = installModules(a.shell);
        a.addOperator("王老师", "1", {{"幼儿收退费", false}});
        a.t.ctx->session.setOperator("王老师");
        a.shell.main->findChild<QAction*>("N13")->trigger();
        QVERIFY(a.t.modal.shown.isEmpty());
        QCOMPARE(a.t.messages.lastText(), QStringLiteral("对不起，你无权进行幼儿收退费管理！"));
        QVERIFY(!a.t.dm.ADODS_yestf.isOpen());
    }

    void deskOpensTheFeeStandards() {
        ShellApp a;
        const auto modules = installModules(a.shell);
        a.t.insert("收费标准", {{"标准名称", "全托"}});
        QString caption;
        int standards = -1;
        a.t.modal.then([](QDialog& list) { list.findChild<QAbstractButton*>("SpeedButton1")->click(); });
        a.t.modal.then([](QDialog& desk) { desk.findChild<QToolButton*>("SpeedButton1")->click(); });
        a.t.modal.then([&](QDialog& register_) {
            caption = register_.windowTitle();
            standards = a.t.dm.ADODS_sfbz.recordCount();
            register_.reject();
        });
        a.shell.main->findChild<QAction*>("N13")->trigger();
        QCOMPARE(a.t.modal.shown, (QStringList{"TyesfForm", "TyesfsForm", "TjbszForm"}));
        QCOMPARE(caption, QStringLiteral("收费标准设置"));
        QCOMPARE(standards, 1);
    }
};

TAZUVE_TEST(FeeModuleTest)
#include "tst_fee_module.moc"
