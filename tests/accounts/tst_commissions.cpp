/*
 * Drives the commission payment list and its modal entry dialog against a seeded test database. A
 * handler is queued with t.modal.then before the button is pressed, because the press opens the
 * dialog and the handler plays the operator inside it. After the press returns, the tests read the
 * table, the list's dataset and the message log to see what was kept. Amounts are typed in yuan
 * and stored in cents.
 */
#include "BookFixture.h"
#include "TestMain.h"

#include "accounts/CommissionWindows.h"
#include "ui/CurrencyEdit.h"
#include "ui/DatasetModel.h"
#include "ui/DateEdit.h"
#include "ui/ListGrid.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace books;

namespace {

// Two introducers and five children: 张三 brought 001 and 003, 李四 brought 002. Child 004 has no
// introducer value and 005 an empty one, so neither may turn up in a list, even while no
// introducer is chosen.
void introducersAndChildren(TestApp& t) {
    t.insert("介绍人", {{"姓名", "张三"}});
    t.insert("介绍人", {{"姓名", "李四"}});
    t.insert("学生档案", {{"学号", "001"}, {"姓名", "小明"}, {"介绍人", "张三"}});
    t.insert("学生档案", {{"学号", "002"}, {"姓名", "小红"}, {"介绍人", "李四"}});
    t.insert("学生档案", {{"学号", "003"}, {"姓名", "小刚"}, {"介绍人", "张三"}});
    t.insert("学生档案", {{"学号", "004"}, {"姓名", "小芳"}});
    t.insert("学生档案", {{"学号", "005"}, {"姓名", "小丽"}, {"介绍人", ""}});
}

// The children grid as shown: its titles, then one line per child.
QStringList childrenShown(const TzfyjsForm& e) {
    const QAbstractItemModel* m = e.DBGrid1->model();
    QStringList out;
    QStringList titles;
    for (int c = 0; c < m->columnCount(); ++c)
        titles << m->headerData(c, Qt::Horizontal).toString();
    // The titles come first, so a grid without children gives a list of one entry rather than an
    // empty list.
    out << titles.join(",");
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data().toString() + "," + m->index(r, 1).data().toString();
    return out;
}

} // namespace

// Every slot builds its own TestApp and seeds it again, so no payment carries over from one slot
// to the next.
class CommissionTest : public QObject {
    Q_OBJECT
private slots:
    // "增加" shows the grid's titles and no child until an introducer is chosen; choosing one lists
    // exactly that introducer's children. A change keeps the payment's key and leaves the list when
    // it moves out of the period.
    void addAndChange() {
        TestApp t;
        introducersAndChildren(t);
        CommissionWindows w(*t.ctx);
        QVERIFY(w.zfyjjl->prepare());
        t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TzfyjsForm&>(d);
            QCOMPARE(d.windowTitle(), QStringLiteral("支付佣金"));
            QVERIFY(e.AddMode);
            QCOMPARE(childrenShown(e), QStringList{"学号,学生姓名"});
            QCOMPARE(e.ComboBox1->count(), 2);
            QCOMPARE(e.ComboBox1->currentIndex(), -1);
            QCOMPARE(e.CurrencyEdit1->text(), QStringLiteral("0.00"));
            QCOMPARE(e.Memo1->toPlainText(), QStringLiteral("支付佣金"));
            QCOMPARE(e.DateEdit1->text(), QStringLiteral("2024-05-17"));
            e.ComboBox1->setCurrentText("李四");
            QCOMPARE(childrenShown(e), (QStringList{"学号,学生姓名", "002,小红"}));
            e.ComboBox1->setCurrentText("张三");
            QCOMPARE(childrenShown(e), (QStringList{"学号,学生姓名", "001,小明", "003,小刚"}));
            e.CurrencyEdit1->setText("300");
            e.Memo1->setPlainText(" 两名幼儿 ");
            e.BitBtn1->click();
            QVERIFY(!d.isVisible());
        });
        press(*w.zfyjjl, "SpeedButton1");
        QVERIFY(t.messages.log.isEmpty());
        // The dialog must not leave this query open; the same is checked after a cancel below.
        QVERIFY(!t.dm.ADOQ_xgye.isOpen());
        QCOMPARE(t.count("支付佣金"), 1);
        const qint64 key = t.scalar("select [编号] from [支付佣金]").toLongLong();
        // 300 yuan is stored as 30000 cents, and the spaces typed around the remark are trimmed.
        QCOMPARE(t.scalar("select [日期]||'|'||[介绍人姓名]||'|'||[支付金额]||'|'||[备注] from [支付佣金]")
                     .toString(),
                 QStringLiteral("2024-05-17|张三|30000|两名幼儿"));
        QCOMPARE(t.dm.ADODS_zfyj.recordCount(), 1);

        t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TzfyjsForm&>(d);
            QVERIFY(!e.AddMode);
            // The dialog holds the key of the row being changed, which is how the save finds that
            // row again.
            QCOMPARE(e.EditBh, key);
            QCOMPARE(e.ComboBox1->currentText(), QStringLiteral("张三"));
            QCOMPARE(childrenShown(e), (QStringList{"学号,学生姓名", "001,小明", "003,小刚"}));
            QCOMPARE(e.CurrencyEdit1->text(), QStringLiteral("300.00"));
            QCOMPARE(e.Memo1->toPlainText(), QStringLiteral("两名幼儿"));
            // One decimal is enough: 350.5 becomes 35050 cents. The new date lies before the
            // period the list shows.
            e.CurrencyEdit1->setText("350.5");
            e.DateEdit1->setText("2024-04-20");
            e.BitBtn1->click();
        });
        press(*w.zfyjjl, "SpeedButton2");
        QCOMPARE(t.count("支付佣金"), 1);
        // The same key together with a count of 1 shows that the row was updated in place, not
        // deleted and written anew.
        QCOMPARE(t.scalar("select [编号]||'|'||[日期]||'|'||[支付金额] from [支付佣金]").toString(),
                 QStringLiteral("%1|2024-04-20|35050").arg(key));
        QCOMPARE(t.dm.ADODS_zfyj.recordCount(), 0);

        // Cancelling writes nothing.
        t.modal.then([](QDialog& d) {
            auto& e = static_cast<TzfyjsForm&>(d);
            e.ComboBox1->setCurrentText("李四");
            e.BitBtn2->click();
        });
        press(*w.zfyjjl, "SpeedButton1");
        QCOMPARE(t.count("支付佣金"), 1);
        QVERIFY(!t.dm.ADOQ_xgye.isOpen());
    }

    // A payment whose introducer has since been deleted keeps that name when it is changed.
    void deletedIntroducerIsKept() {
        TestApp t;
        introducersAndChildren(t);
        // 王五 is missing from the introducers' table, yet this child still names him, so the
        // children grid has something to find.
        t.insert("学生档案", {{"学号", "009"}, {"姓名", "小东"}, {"介绍人", "王五"}});
        const qint64 key =
            t.insert("支付佣金", {{"日期", "2024-05-03"}, {"介绍人姓名", "王五"}, {"支付金额", "80"}});
        CommissionWindows w(*t.ctx);
        QVERIFY(w.zfyjjl->prepare());
        t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TzfyjsForm&>(d);
            QCOMPARE(e.ComboBox1->currentText(), QStringLiteral("王五"));
            QCOMPARE(childrenShown(e), (QStringList{"学号,学生姓名", "009,小东"}));
            e.CurrencyEdit1->setText("90");
            e.BitBtn1->click();
        });
        press(*w.zfyjjl, "SpeedButton2");
        QCOMPARE(
            t.scalar("select [介绍人姓名]||'|'||[支付金额] from [支付佣金] where [编号]=:k", {{"k", key}})
                .toString(),
            QStringLiteral("王五|9000"));
    }

    // Each case fills in a valid form and then spoils one field, so the message can come from that
    // field alone. A refusal leaves the dialog open, moves the focus to the field at fault and
    // writes no row.
    void refusals() {
        TestApp t;
        introducersAndChildren(t);
        CommissionWindows w(*t.ctx);
        QVERIFY(w.zfyjjl->prepare());
        const struct {
            std::function<void(TzfyjsForm&)> spoil;
            const char* message;
            const char* focus;
        } cases[] = {
            {[](TzfyjsForm& e) { e.ComboBox1->setCurrentIndex(-1); }, "介绍人姓名不能为空！", "ComboBox1"},
            {[](TzfyjsForm& e) { e.CurrencyEdit1->setText("-1"); }, "支付金额不能为负数！", "CurrencyEdit1"},
            {[](TzfyjsForm& e) { e.CurrencyEdit1->setText("abc"); }, "“支付金额”不是有效的金额！",
             "CurrencyEdit1"},
            {[](TzfyjsForm& e) { e.DateEdit1->setText("2024-5-32"); },
             "“日期”不是有效的日期，请按“年-月-日”（如 2024-05-17）输入！", "DateEdit1"},
        };
        for (const auto& c : cases) {
            // The cases share one TestApp, so messages of the case before would otherwise be
            // counted again.
            t.messages.clear();
            t.modal.then([&](QDialog& d) {
                auto& e = static_cast<TzfyjsForm&>(d);
                e.ComboBox1->setCurrentText("张三");
                e.CurrencyEdit1->setText("10");
                c.spoil(e);
                e.BitBtn1->click();
                QVERIFY(d.isVisible());
                // A dialog without a focus widget gives an empty name, which fails the comparison
                // instead of crashing on a null pointer.
                QCOMPARE(d.focusWidget() ? d.focusWidget()->objectName() : QString(),
                         QString::fromLatin1(c.focus));
                // The refused dialog is still open here, and the press that opened it waits until
                // the handler closes it.
                d.reject();
            });
            press(*w.zfyjjl, "SpeedButton1");
            QCOMPARE(t.messages.texts(), QStringList{QString::fromUtf8(c.message)});
            QCOMPARE(t.count("支付佣金"), 0);
        }
    }
};

TAZUVE_TEST(CommissionTest)
#include "tst_commissions.moc"
