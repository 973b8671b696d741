#include "BookFixture.h"
#include "TestMain.h"

#include "accounts/OtherIncomeWindows.h"
#include "ui/CurrencyEdit.h"
#include "ui/DateEdit.h"
#include "ui/ListGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace books;

namespace {

QStringList entries(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Books one amount through the entry window, as the operator does.
void book(TestApp& t, TqtszjlForm& list, const char* item, const char* amount) {
    t.modal.then([=](QDialog& d) {
        auto& e = static_cast<TqtszsForm&>(d);
        e.ComboBox1->setCurrentText(QString::fromUtf8(item));
        e.CurrencyEdit1->setText(QString::fromLatin1(amount));
        e.BitBtn1->click();
    });
    press(list, "SpeedButton1");
}

} // namespace

class OtherIncomeTest : public QObject {
    Q_OBJECT
private slots:
    // Items are added and deleted in the settings window; the entry's pick list follows when the
    // settings window closes. Esc asks the delete question.
    void itemSettings() {
        TestApp t;
        t.insert("收支项目", {{"收支项目", "捐赠"}, {"类型", "收入"}});
        OtherIncomeWindows w(*t.ctx);
        QVERIFY(w.qtszjl->prepare());
        QCOMPARE(entries(w.qtszjl->ComboBox1), (QStringList{"所有项目", "捐赠"}));
        t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TqtszsForm&>(d);
            QCOMPARE(entries(e.ComboBox1), QStringList{"捐赠"});
            QCOMPARE(e.SpeedButton1->text(), QStringLiteral("设置"));
            t.modal.then([&](QDialog& s) {
                auto& items = static_cast<TszxmForm&>(s);
                QCOMPARE(s.windowTitle(), QStringLiteral("收支项目设置"));
                QCOMPARE(entries(items.ComboBox1), (QStringList{"收入", "支出"}));
                QCOMPARE(items.ComboBox1->currentIndex(), -1);
                QCOMPARE(t.dm.ADODS_szxm.recordCount(), 1);
                QVERIFY(items.DBGrid1->isColumnHidden(0));

                items.Edit1->setText("  ");
                items.BitBtn1->click();
                QCOMPARE(s.focusWidget(), items.Edit1);
                items.Edit1->setText(" 房租 ");
                items.BitBtn1->click();
                QCOMPARE(s.focusWidget(), items.ComboBox1);
                items.ComboBox1->setCurrentText("支出");
                items.BitBtn1->click();
                QCOMPARE(t.dm.ADODS_szxm.recordCount(), 2);
                QVERIFY(items.Edit1->text().isEmpty());
                QCOMPARE(items.ComboBox1->currentIndex(), -1);
                QCOMPARE(s.focusWidget(), items.Edit1);

                // Esc asks about the selected item; Cancel keeps it, "删除" and OK removes it.
                t.dm.ADODS_szxm.moveTo(0);
                t.messages.answers = {false, true};
                QTest::keyClick(items.Edit1, Qt::Key_Escape);
                QVERIFY(s.isVisible());
                QCOMPARE(t.dm.ADODS_szxm.recordCount(), 2);
                items.BitBtn2->click();
                QCOMPARE(t.dm.ADODS_szxm.recordCount(), 1);
                items.BitBtn3->click();
            });
            e.SpeedButton1->click();
            QVERIFY(!t.dm.ADODS_szxm.isOpen());
            QCOMPARE(entries(e.ComboBox1), QStringList{"房租"});
            e.BitBtn2->click();
        });
        press(*w.qtszjl, "SpeedButton1");
        QCOMPARE(t.messages.texts(),
                 (QStringList{"收支项目不能为空！", "类型不能为空！", "添加收支项目成功！",
                              "您确定删除本记录吗？", "您确定删除本记录吗？"}));
        QCOMPARE(t.messages.log[2].kind, QStringLiteral("info"));
        QCOMPARE(t.scalar("select [收支项目]||[类型] from [收支项目]").toString(),
                 QStringLiteral("房租支出"));

        t.modal.then([&](QDialog& d) {
            QCOMPARE(entries(static_cast<TqtszsForm&>(d).ComboBox1), QStringList{"房租"});
            d.reject();
        });
        press(*w.qtszjl, "SpeedButton1");
        QCOMPARE(t.count("其它收支"), 0);
    }

    // The type follows the item and cannot be typed; a booking keeps the type it was booked with.
    void typeFollowsTheItem() {
        TestApp t;
        t.insert("收支项目", {{"收支项目", "捐赠"}, {"类型", "收入"}});
        t.insert("收支项目", {{"收支项目", "房租"}, {"类型", "支出"}});
        OtherIncomeWindows w(*t.ctx);
        QVERIFY(w.qtszjl->prepare());
        t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TqtszsForm&>(d);
            QVERIFY(e.AddMode);
            QVERIFY(e.Edit1->isReadOnly());
            QVERIFY(e.Edit1->text().isEmpty());
            QCOMPARE(e.CurrencyEdit1->text(), QStringLiteral("0.00"));
            QCOMPARE(e.DateEdit1->text(), QStringLiteral("2024-05-17"));
            QVERIFY(e.Memo1->toPlainText().isEmpty());
            e.ComboBox1->setCurrentText("捐赠");
            QCOMPARE(e.Edit1->text(), QStringLiteral("收入"));
            e.ComboBox1->setCurrentText("房租");
            QCOMPARE(e.Edit1->text(), QStringLiteral("支出"));
            QTest::keyClicks(e.Edit1, "abc");
            QCOMPARE(e.Edit1->text(), QStringLiteral("支出"));
            e.CurrencyEdit1->setText("1200");
            e.Memo1->setPlainText("五月");
            e.BitBtn1->click();
            QVERIFY(!d.isVisible());
        });
        press(*w.qtszjl, "SpeedButton1");
        QVERIFY(t.messages.log.isEmpty());
        const qint64 key = t.scalar("select [编号] from [其它收支]").toLongLong();
        QCOMPARE(t.scalar("select [日期]||[收支项目]||[类型]||[金额]||[备注] from [其它收支]").toString(),
                 QStringLiteral("2024-05-17房租支出120000五月"));

        // The item is deleted and added again as income: the booking keeps its expense.
        t.dm.mainADOC.exec("delete from [收支项目] where [收支项目]='房租'");
        t.insert("收支项目", {{"收支项目", "房租"}, {"类型", "收入"}});
        t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TqtszsForm&>(d);
            QCOMPARE(e.ComboBox1->currentText(), QStringLiteral("房租"));
            QCOMPARE(e.Edit1->text(), QStringLiteral("支出"));
            e.CurrencyEdit1->setText("1300");
            e.BitBtn1->click();
        });
        press(*w.qtszjl, "SpeedButton2");
        QCOMPARE(t.scalar("select [编号]||[类型]||[金额] from [其它收支]").toString(),
                 QStringLiteral("%1支出130000").arg(key));
    }

    // Income 500.00 and expense 200.00: the report adds them alike, 700.00; the item filter narrows
    // the list to one item.
    void reportAddsIncomeAndExpense() {
        TestApp t;
        t.insert("收支项目", {{"收支项目", "捐赠"}, {"类型", "收入"}});
        t.insert("收支项目", {{"收支项目", "房租"}, {"类型", "支出"}});
        OtherIncomeWindows w(*t.ctx);
        QVERIFY(w.qtszjl->prepare());
        book(t, *w.qtszjl, "捐赠", "500");
        book(t, *w.qtszjl, "房租", "200");
        press(*w.qtszjl, "SpeedButton4");
        const PageStore& s = t.preview.captured.last();
        QCOMPARE(s.pages[0].texts("header"), (QStringList{"日期", "收支项目", "类型", "金额", "备注信息"}));
        QCOMPARE(printedRows(s), (QList<QStringList>{{"2024-05-17", "捐赠", "收入", "500.00", ""},
                                                     {"2024-05-17", "房租", "支出", "200.00", ""}}));
        QCOMPARE(summary(s), (QStringList{"金额合计：", "700.00"}));

        w.qtszjl->ComboBox1->setCurrentText("房租");
        press(*w.qtszjl, "BitBtn1");
        press(*w.qtszjl, "SpeedButton4");
        QCOMPARE(summary(t.preview.captured.last()), (QStringList{"金额合计：", "200.00"}));
    }

    void refusals() {
        TestApp t;
        t.insert("收支项目", {{"收支项目", "捐赠"}, {"类型", "收入"}});
        t.insert("收支项目", {{"收支项目", "无类型"}});
        OtherIncomeWindows w(*t.ctx);
        QVERIFY(w.qtszjl->prepare());
        const struct {
            std::function<void(TqtszsForm&)> spoil;
            const char* message;
            const char* focus;
        } cases[] = {
            {[](TqtszsForm& e) { e.ComboBox1->setCurrentIndex(-1); }, "收支项目不能为空！", "ComboBox1"},
            {[](TqtszsForm& e) { e.ComboBox1->setCurrentText("无类型"); }, "类型不能为空！", "Edit1"},
            {[](TqtszsForm& e) { e.CurrencyEdit1->setText("-0.01"); }, "金额不能为负数！", "CurrencyEdit1"},
            {[](TqtszsForm& e) { e.DateEdit1->clear(); }, "请输入日期（按“年-月-日”，如 2024-05-17）！",
             "DateEdit1"},
        };
        for (const auto& c : cases) {
            t.messages.clear();
            t.modal.then([&](QDialog& d) {
                auto& e = static_cast<TqtszsForm&>(d);
                e.ComboBox1->setCurrentText("捐赠");
                e.CurrencyEdit1->setText("10");
                c.spoil(e);
                e.BitBtn1->click();
                QVERIFY(d.isVisible());
                QCOMPARE(d.focusWidget() ? d.focusWidget()->objectName() : QString(),
                         QString::fromLatin1(c.focus));
                d.reject();
            });
            press(*w.qtszjl, "SpeedButton1");
            QCOMPARE(t.messages.texts(), QStringList{QString::fromUtf8(c.message)});
            QCOMPARE(t.count("其它收支"), 0);
        }
    }
};

TAZUVE_TEST(OtherIncomeTest)
#include "tst_otherincome.moc"
