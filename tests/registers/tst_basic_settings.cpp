#include "TestApp.h"
#include "TestMain.h"

#include "core/Money.h"
#include "registers/RegisterWindows.h"
#include "ui/CurrencyEdit.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

void click(QWidget& window, const char* name) {
    auto* b = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    b->click();
}

qint64 cents(TestApp& t, const QString& sql) {
    return t.scalar(sql).value<Money>().cents();
}

} // namespace

class BasicSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void classAddChangeDelete() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        t.insert("学生档案", {{"姓名", "小明"}, {"班级名称", "大一班"}});
        QVERIFY(w.jbsz->prepare());
        QCOMPARE(w.jbsz->windowTitle(), QStringLiteral("班级设置"));
        QCOMPARE(w.jbsz->SettingKind, 1);

        t.modal.then([](QDialog& d) {
            auto& e = static_cast<TbjszForm&>(d);
            QVERIFY(e.AddMode);
            QVERIFY(e.Edit1->text().isEmpty() && e.Edit2->text().isEmpty() &&
                    e.Memo1->toPlainText().isEmpty());
            e.Edit1->setText("  大一班 ");
            e.Edit2->setText(" 王老师");
            e.Memo1->setPlainText("  第一行\n第二行  ");
            e.BitBtn1->click();
        });
        click(*w.jbsz, "SpeedButton1");
        QCOMPARE(t.modal.shown, QStringList{"TbjszForm"});
        QCOMPARE(t.count("班级"), 1);
        QCOMPARE(t.scalar("select [班级名称]||'|'||[班主任]||'|'||[简要描述] from [班级]").toString(),
                 QStringLiteral("大一班|王老师|第一行\n第二行"));
        QVERIFY(t.messages.log.isEmpty());
        // The list shows the table afresh.
        QCOMPARE(t.dm.ADODS_bj.recordCount(), 1);

        // Renaming the class leaves the child on the old name.
        t.modal.then([](QDialog& d) {
            auto& e = static_cast<TbjszForm&>(d);
            QVERIFY(!e.AddMode);
            QCOMPARE(e.Edit1->text(), QStringLiteral("大一班"));
            QCOMPARE(e.Memo1->toPlainText(), QStringLiteral("第一行\n第二行"));
            e.Edit1->setText("大二班");
            e.BitBtn1->click();
        });
        click(*w.jbsz, "SpeedButton2");
        QCOMPARE(t.scalar("select [班级名称] from [班级]").toString(), QStringLiteral("大二班"));
        QCOMPARE(t.scalar("select [班主任] from [班级]").toString(), QStringLiteral("王老师"));
        QCOMPARE(t.scalar("select [班级名称] from [学生档案]").toString(), QStringLiteral("大一班"));

        // Delete: Cancel keeps the row, OK removes it; the child keeps its class name.
        t.messages.answers = {false, true};
        click(*w.jbsz, "SpeedButton3");
        QCOMPARE(t.count("班级"), 1);
        click(*w.jbsz, "SpeedButton3");
        QCOMPARE(t.count("班级"), 0);
        QCOMPARE(t.messages.log.size(), 2);
        QCOMPARE(t.messages.log[0].title, QStringLiteral("删除"));
        QCOMPARE(t.messages.log[0].text, QStringLiteral("您确定删除本记录吗？"));
        QCOMPARE(t.scalar("select [班级名称] from [学生档案]").toString(), QStringLiteral("大一班"));
    }

    void feeStandardTenAmounts() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        t.insert("学生档案", {{"姓名", "小明"}, {"收费标准", "标准甲"}});
        QVERIFY(w.jbsz->prepareKind(2));
        QCOMPARE(w.jbsz->windowTitle(), QStringLiteral("收费标准设置"));

        const QStringList amounts{"100.10", "200", "0.01", "0", "1234567.89",
                                  "5.5",    "6",   "7.07", "8", "9.99"};
        t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TsfbzszForm&>(d);
            for (auto* c : e.CurrencyEdits)
                QCOMPARE(c->text(), QStringLiteral("0.00"));
            e.Edit1->setText(" 标准甲 ");
            for (int i = 0; i < 10; ++i)
                e.CurrencyEdits[i]->setText(amounts[i]);
            e.BitBtn1->click();
        });
        click(*w.jbsz, "SpeedButton1");
        const QStringList cols{"管理费",     "保教费", "保健费", "体检费", "伙食预交费",
                               "生活用品费", "书本费", "伙食费", "接送费", "其它费用"};
        QCOMPARE(t.scalar("select [标准名称] from [收费标准]").toString(), QStringLiteral("标准甲"));
        for (int i = 0; i < 10; ++i)
            QCOMPARE(cents(t, QStringLiteral("select [%1] from [收费标准]").arg(cols[i])),
                     Money::parse(amounts[i])->cents());

        // Changing shows the stored amounts and writes the changed one only where it changed.
        t.modal.then([](QDialog& d) {
            auto& e = static_cast<TsfbzszForm&>(d);
            QCOMPARE(e.CurrencyEdits[4]->value(), Money::fromCents(123456789));
            QCOMPARE(e.CurrencyEdits[5]->text(), QStringLiteral("5.50"));
            e.Edit1->setText("标准乙");
            e.CurrencyEdits[9]->setText("0.10");
            e.BitBtn1->click();
        });
        click(*w.jbsz, "SpeedButton2");
        QCOMPARE(t.count("收费标准"), 1);
        QCOMPARE(t.scalar("select [标准名称] from [收费标准]").toString(), QStringLiteral("标准乙"));
        QCOMPARE(cents(t, "select [其它费用] from [收费标准]"), 10);
        QCOMPARE(cents(t, "select [管理费] from [收费标准]"), 10010);
        QCOMPARE(t.scalar("select [收费标准] from [学生档案]").toString(), QStringLiteral("标准甲"));

        click(*w.jbsz, "SpeedButton3");
        QCOMPARE(t.count("收费标准"), 0);
        QCOMPARE(t.scalar("select [收费标准] from [学生档案]").toString(), QStringLiteral("标准甲"));
    }

    void salaryStandardFourAmounts() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        t.insert("工资标准", {{"标准名称", "旧标准"}, {"基本工资", 1}});
        t.insert("教师档案", {{"姓名", "李老师"}, {"工资标准", "一级"}});
        QVERIFY(w.jbsz->prepareKind(3));
        QCOMPARE(w.jbsz->windowTitle(), QStringLiteral("工资标准设置"));

        t.modal.then([](QDialog& d) {
            auto& e = static_cast<TgzbzForm&>(d);
            for (auto* c : e.CurrencyEdits)
                QCOMPARE(c->value(), Money{});
            e.Edit1->setText("一级");
            e.CurrencyEdits[0]->setText("3500.50");
            e.CurrencyEdits[1]->setText("200");
            e.CurrencyEdits[2]->setText("0.05");
            e.BitBtn1->click();
        });
        click(*w.jbsz, "SpeedButton1");
        QCOMPARE(t.scalar("select [基本工资]||','||[补贴]||','||[奖金]||','||[其它] from [工资标准] where "
                          "[标准名称]='一级'")
                     .toString(),
                 QStringLiteral("350050,20000,5,0"));
        // After the save the list is on its first row, key hidden, titles centred.
        QCOMPARE(t.dm.ADODS_gzbz.recordCount(), 2);
        QCOMPARE(t.dm.ADODS_gzbz.recNo(), 0);
        ListGrid* g = w.jbsz->grid();
        QCOMPARE(g->objectName(), QStringLiteral("DBGrid1"));
        QCOMPARE(&g->dataset(), &t.dm.ADODS_gzbz);
        QVERIFY(g->isColumnHidden(t.dm.ADODS_gzbz.fieldIndex("编号")));
        QVERIFY(!g->isColumnHidden(t.dm.ADODS_gzbz.fieldIndex("标准名称")));
        QCOMPARE(g->model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignCenter));

        // Renaming the staff member's standard leaves the staff record as it was.
        t.dm.ADODS_gzbz.moveTo(1);
        t.modal.then([](QDialog& d) {
            auto& e = static_cast<TgzbzForm&>(d);
            QCOMPARE(e.Edit1->text(), QStringLiteral("一级"));
            QCOMPARE(e.CurrencyEdits[0]->text(), QStringLiteral("3500.50"));
            e.Edit1->setText("二级");
            e.BitBtn1->click();
        });
        click(*w.jbsz, "SpeedButton2");
        QCOMPARE(
            t.scalar("select count(*) from [工资标准] where [标准名称]='二级' and [基本工资]=350050").toInt(),
            1);
        QCOMPARE(t.scalar("select [工资标准] from [教师档案]").toString(), QStringLiteral("一级"));
    }

    void emptyNameIsRefused_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("class") << 1 << QStringLiteral("班级名称不能为空！");
        QTest::newRow("fee standard") << 2 << QStringLiteral("标准名称不能为空！");
        QTest::newRow("salary standard") << 3 << QStringLiteral("标准名称不能为空！");
    }
    void emptyNameIsRefused() {
        QFETCH(int, kind);
        QFETCH(QString, message);
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        QVERIFY(w.jbsz->prepareKind(kind));
        t.modal.then([&](QDialog& d) {
            auto* name = d.findChild<QLineEdit*>("Edit1");
            name->setText("   ");
            click(d, "BitBtn1");
            QVERIFY(d.isVisible());
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QCOMPARE(d.focusWidget(), name);
            QCOMPARE(name->text(), QStringLiteral("   "));
        });
        click(*w.jbsz, "SpeedButton1");
        QCOMPARE(t.messages.log.size(), 1);
        QCOMPARE(t.messages.log[0].kind, QStringLiteral("error"));
        QCOMPARE(t.messages.log[0].title, QStringLiteral("提示信息"));
        QCOMPARE(t.messages.log[0].text, message);
        QCOMPARE(t.scalar("select (select count(*) from [班级])+(select count(*) from [收费标准])+"
                          "(select count(*) from [工资标准])")
                     .toInt(),
                 0);
    }

    void changeAndDeleteSilentOnEmptyList() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        // Never opened: "增加" does nothing either.
        click(*w.jbsz, "SpeedButton1");
        click(*w.jbsz, "SpeedButton2");
        click(*w.jbsz, "SpeedButton3");
        for (int kind = 1; kind <= 3; ++kind) {
            QVERIFY(w.jbsz->prepareKind(kind));
            click(*w.jbsz, "SpeedButton2");
            click(*w.jbsz, "SpeedButton3");
            QTest::mouseDClick(w.jbsz->grid()->viewport(), Qt::LeftButton);
        }
        QVERIFY(t.modal.shown.isEmpty());
        QVERIFY(t.messages.log.isEmpty());
    }

    void doubleClickChangesTheRowOfTheKindShown() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        t.insert("班级", {{"班级名称", "小班"}});
        t.insert("收费标准", {{"标准名称", "全托"}, {"管理费", 5000}});
        QVERIFY(w.jbsz->prepareKind(1));
        QVERIFY(w.jbsz->prepareKind(2));
        // DS_jbsz is the source of the grid shown, and only of that one.
        const auto sources = w.jbsz->findChildren<QAbstractItemModel*>("DS_jbsz");
        QCOMPARE(sources.size(), 1);
        QCOMPARE(sources.first(), w.jbsz->grid()->model());
        w.jbsz->show();
        QString seen;
        t.modal.then([&](QDialog& d) {
            seen = d.objectName() + ":" + d.findChild<QLineEdit*>("Edit1")->text();
            click(d, "BitBtn2");
        });
        ListGrid* g = w.jbsz->grid();
        const QRect cell = g->visualRect(g->model()->index(0, 1));
        // A double click is a click followed by the second press.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(seen, QStringLiteral("TsfbzszForm:全托"));
        QCOMPARE(t.count("收费标准"), 1); // cancelled: nothing written
        w.jbsz->hide();
    }

    void closingClosesTheThreeRegisters() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        QVERIFY(w.jbsz->prepareKind(1));
        t.dm.ADODS_sfbz.open();
        t.dm.ADODS_gzbz.open();
        t.modal.then([](QDialog& d) { click(d, "SpeedButton4"); });
        t.ctx->modal.exec(*w.jbsz);
        QVERIFY(!t.dm.ADODS_bj.isOpen());
        QVERIFY(!t.dm.ADODS_sfbz.isOpen());
        QVERIFY(!t.dm.ADODS_gzbz.isOpen());
    }

    void enterMovesOnExceptInTheDescription() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        TbjszForm& e = *w.bjsz;
        e.prepareAdd();
        e.show();
        e.Edit1->setFocus();
        QTest::keyClick(e.Edit1, Qt::Key_Return);
        QCOMPARE(e.focusWidget(), e.Edit2);
        QTest::keyClick(e.Edit2, Qt::Key_Return);
        QCOMPARE(e.focusWidget(), e.Memo1);
        QTest::keyClicks(e.Memo1, "a");
        QTest::keyClick(e.Memo1, Qt::Key_Return);
        QTest::keyClicks(e.Memo1, "b");
        QCOMPARE(e.focusWidget(), e.Memo1);
        QCOMPARE(e.Memo1->toPlainText(), QStringLiteral("a\nb"));
        e.hide();
        QCOMPARE(t.count("班级"), 0);
    }

    void refusedStatementKeepsEditorOpen() {
        TestApp t;
        BasicRegisterWindows w(*t.ctx);
        t.insert("班级", {{"班级名称", "小班"}});
        t.refuse("insert", "班级", "班级表只读");
        QVERIFY(w.jbsz->prepare());
        t.modal.then([](QDialog& d) {
            auto& e = static_cast<TbjszForm&>(d);
            e.Edit1->setText("中班");
            e.BitBtn1->click();
            QVERIFY(d.isVisible());
            QCOMPARE(e.Edit1->text(), QStringLiteral("中班"));
        });
        click(*w.jbsz, "SpeedButton1");
        QCOMPARE(t.messages.texts(), QStringList{"班级表只读"});
        // The list was read again and still shows the table.
        QVERIFY(t.dm.ADODS_bj.isOpen());
        QCOMPARE(t.dm.ADODS_bj.recordCount(), 1);
    }
};

TAZUVE_TEST(BasicSettingsTest)
#include "tst_basic_settings.moc"
