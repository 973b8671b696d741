#include "BookFixture.h"
#include "TestMain.h"

#include "accounts/LoanWindows.h"
#include "ui/CurrencyEdit.h"
#include "ui/DateEdit.h"
#include "ui/ListGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace books;

namespace {

QStringList entries(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

void move(TestApp& t, TjddjjlForm& list, const char* type, const char* amount, const char* party = "") {
    t.modal.then([=](QDialog& d) {
        auto& e = static_cast<TjddjsForm&>(d);
        e.ComboBox1->setCurrentText(QString::fromUtf8(type));
        e.CurrencyEdit1->setText(QString::fromLatin1(amount));
        e.Edit1->setText(QString::fromUtf8(party));
        e.BitBtn1->click();
    });
    press(list, "SpeedButton1");
}

} // namespace

class LoanTest : public QObject {
    Q_OBJECT
private slots:
    // 借入 1000.00 and 归还 400.00: the report adds all types alike, 1400.00. Only the type is
    // required; a change keeps the key; the type filter shows one type or all.
    void registerMovements() {
        TestApp t;
        LoanWindows w(*t.ctx);
        QVERIFY(w.jddjjl->prepare());
        QCOMPARE(entries(w.jddjjl->ComboBox1), (QStringList{"所有类型", "借入", "归还", "借出", "收回"}));
        QCOMPARE(w.jddjjl->ComboBox1->currentIndex(), 0);
        t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TjddjsForm&>(d);
            QCOMPARE(d.windowTitle(), QStringLiteral("借贷登记"));
            QCOMPARE(entries(e.ComboBox1), (QStringList{"借入", "归还", "借出", "收回"}));
            QCOMPARE(e.ComboBox1->currentIndex(), -1);
            QCOMPARE(e.CurrencyEdit1->text(), QStringLiteral("0.00"));
            QCOMPARE(e.DateEdit1->text(), QStringLiteral("2024-05-17"));
            QVERIFY(e.Edit1->text().isEmpty());
            QVERIFY(e.Memo1->toPlainText().isEmpty());
            e.CurrencyEdit1->setText("1000");
            e.BitBtn1->click();
            QCOMPARE(t.messages.lastText(), QStringLiteral("借贷类型不能为空！"));
            QCOMPARE(d.focusWidget(), e.ComboBox1);
            e.ComboBox1->setCurrentText("借入");
            e.BitBtn1->click();
            QVERIFY(!d.isVisible());
        });
        press(*w.jddjjl, "SpeedButton1");
        QCOMPARE(t.count("借贷登记"), 1);
        move(t, *w.jddjjl, "归还", "400", " 银行 ");
        QCOMPARE(
            t.scalar("select group_concat([借贷类型]||[金额]||'|'||[相关人员]||'|'||ifnull([备注],'?'),';') "
                     "from [借贷登记]")
                .toString(),
            QStringLiteral("借入100000||;归还40000|银行|"));
        press(*w.jddjjl, "SpeedButton4");
        const PageStore& s = t.preview.captured.last();
        QCOMPARE(s.title, QStringLiteral("借贷登记信息"));
        QCOMPARE(s.pages[0].texts("title"), QStringList{"借贷登记信息"});
        QCOMPARE(s.pages[0].texts("header"),
                 (QStringList{"日期", "借贷类型", "金额", "相关人员", "备注信息"}));
        QCOMPARE(summary(s), (QStringList{"金额合计：", "1400.00"}));

        // A double click changes the row; its key stays.
        Dataset& ds = t.dm.ADODS_jddj;
        ds.moveTo(1);
        const qint64 key = ds.field("编号").toLongLong();
        t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TjddjsForm&>(d);
            QVERIFY(!e.AddMode);
            QCOMPARE(e.ComboBox1->currentText(), QStringLiteral("归还"));
            QCOMPARE(e.Edit1->text(), QStringLiteral("银行"));
            QCOMPARE(e.CurrencyEdit1->text(), QStringLiteral("400.00"));
            e.ComboBox1->setCurrentText("借出");
            e.Memo1->setPlainText("借给食堂");
            e.BitBtn1->click();
        });
        ListGrid* grid = w.jddjjl->grid();
        w.jddjjl->show();
        const QPoint cell = grid->visualRect(grid->model()->index(1, 1)).center();
        // A double click is a click followed by the second press.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
        w.jddjjl->hide();
        QCOMPARE(t.modal.shown.size(), 3);
        QCOMPARE(
            t.scalar("select [借贷类型]||[备注] from [借贷登记] where [编号]=:k", {{"k", key}}).toString(),
            QStringLiteral("借出借给食堂"));
        QCOMPARE(t.count("借贷登记"), 2);

        w.jddjjl->ComboBox1->setCurrentText("借出");
        press(*w.jddjjl, "BitBtn1");
        QCOMPARE(column(ds, "借贷类型"), QStringList{"借出"});
        w.jddjjl->ComboBox1->setCurrentIndex(0);
        press(*w.jddjjl, "BitBtn1");
        QCOMPARE(column(ds, "借贷类型"), (QStringList{"借入", "借出"}));
    }

    // Under the movements, what each other party owes or is owed, from every movement up to the
    // period's last day: settled parties left out, a query or a deletion read again.
    void balancesOfEveryParty() {
        TestApp t;
        auto add = [&](const char* day, const char* type, const char* amount, const char* party) {
            return t.insert("借贷登记",
                            {{"日期", day}, {"借贷类型", type}, {"金额", amount}, {"相关人员", party}});
        };
        add("2024-01-05", "借入", "5000", "银行");
        add("2024-03-05", "归还", "2000", "银行");
        add("2024-02-01", "借出", "1000", "张三");
        add("2024-04-01", "收回", "1000", "张三");
        add("2024-05-02", "借出", "500", "王五");
        add("2024-05-03", "收回", "200", "王五");
        add("2024-05-04", "借入", "100.50", "");
        add("2024-06-10", "借出", "300", "李四");
        LoanWindows w(*t.ctx);
        TjddjjlForm& l = *w.jddjjl;
        QVERIFY(l.prepare());
        auto balances = [&] {
            QStringList out;
            const Dataset& ds = t.dm.ADODS_jdye;
            for (int r = 0; r < ds.recordCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < ds.fieldCount(); ++c) {
                    const QVariant v = ds.value(r, c);
                    cells << (v.typeId() == qMetaTypeId<Money>() ? v.value<Money>().toString()
                                                                 : v.toString());
                }
                out << cells.join('|');
            }
            return out;
        };
        t.modal.then([&](QDialog&) {
            QCOMPARE(l.Label1->text(), QStringLiteral("借贷余额（截至 2024-05-17）："));
            QCOMPARE(t.dm.ADODS_jdye.fieldNames(),
                     (QStringList{"相关人员", "借入", "归还", "借出", "收回", "借入未还", "借出未收"}));
            QCOMPARE(balances(), (QStringList{"|100.50|0.00|0.00|0.00|100.50|0.00",
                                              "王五|0.00|0.00|500.00|200.00|0.00|300.00",
                                              "银行|5000.00|2000.00|0.00|0.00|3000.00|0.00"}));
            l.findChild<DateEdit*>("DateEdit2")->setText("2024-06-30");
            press(l, "BitBtn1");
            QCOMPARE(l.Label1->text(), QStringLiteral("借贷余额（截至 2024-06-30）："));
            QCOMPARE(balances().size(), 4);
            QCOMPARE(balances().at(1), QStringLiteral("李四|0.00|0.00|300.00|0.00|0.00|300.00"));
            QVERIFY(t.dm.ADODS_jddj.locate("金额", QVariant::fromValue(Money::fromCents(20000))));
            press(l, "SpeedButton3"); // 王五's 收回 deleted
            QCOMPARE(balances().at(2), QStringLiteral("王五|0.00|0.00|500.00|0.00|0.00|500.00"));
        });
        t.modal.exec(l);
        QVERIFY(t.messages.texts() == QStringList{"您确定删除本记录吗？"});
    }

    // A stored type outside the four is kept when the movement is changed; wrong dates and amounts
    // are refused.
    void storedTypeKeptAndRefusals() {
        TestApp t;
        const qint64 key =
            t.insert("借贷登记", {{"日期", "2024-05-02"}, {"借贷类型", "暂借"}, {"金额", "5"}});
        LoanWindows w(*t.ctx);
        QVERIFY(w.jddjjl->prepare());
        t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TjddjsForm&>(d);
            QCOMPARE(e.ComboBox1->currentText(), QStringLiteral("暂借"));
            e.DateEdit1->setText("2024-02-30");
            e.BitBtn1->click();
            e.DateEdit1->setText("2024-05-03");
            e.CurrencyEdit1->setText("-5");
            e.BitBtn1->click();
            e.CurrencyEdit1->setText("6");
            e.BitBtn1->click();
        });
        press(*w.jddjjl, "SpeedButton2");
        QCOMPARE(
            t.messages.texts(),
            (QStringList{"“日期”不是有效的日期，请按“年-月-日”（如 2024-05-17）输入！", "金额不能为负数！"}));
        QCOMPARE(t.scalar("select [日期]||[借贷类型]||[金额] from [借贷登记] where [编号]=:k", {{"k", key}})
                     .toString(),
                 QStringLiteral("2024-05-03暂借600"));
    }
};

TAZUVE_TEST(LoanTest)
#include "tst_loans.moc"
