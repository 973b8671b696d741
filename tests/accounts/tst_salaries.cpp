#include "BookFixture.h"
#include "TestMain.h"

#include "accounts/SalaryWindows.h"
#include "ui/CurrencyEdit.h"
#include "ui/DateEdit.h"
#include "ui/PickTree.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace books;

namespace {

void staffAndStandards(TestApp& t) {
    t.insert("教师档案", {{"工号", "G01"}, {"姓名", "张老师"}, {"部门", "教学部"}});
    t.insert("教师档案", {{"工号", "G02"}, {"姓名", "李老师"}, {"部门", "后勤部"}});
    t.insert("教师档案", {{"工号", "G03"}, {"姓名", "王老师"}, {"部门", "教学部"}});
    t.insert("工资标准",
             {{"标准名称", "一级"}, {"基本工资", "3000"}, {"补贴", "200"}, {"奖金", "100"}, {"其它", "0"}});
    t.insert("工资标准",
             {{"标准名称", "二级"}, {"基本工资", "2500"}, {"补贴", "100"}, {"奖金", "50"}, {"其它", "20"}});
}

QStringList tree(const PickTree* tree) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* g = tree->topLevelItem(i);
        QStringList members;
        for (int j = 0; j < g->childCount(); ++j)
            members << g->child(j)->text(0);
        out << g->text(0) + ":" + members.join(",");
    }
    return out;
}

QStringList amounts(const TjggzsForm& e) {
    QStringList out;
    for (const CurrencyEdit* c : {e.CurrencyEdit1, e.CurrencyEdit2, e.CurrencyEdit3, e.CurrencyEdit4,
                                  e.CurrencyEdit5, e.CurrencyEdit6})
        out << c->text();
    return out;
}

QString payment(TestApp& t, const QString& name) {
    return t
        .scalar(
            "select [日期]||'|'||[合计金额]||'|'||[工号]||'|'||[基本工资]||'|'||[补贴]||'|'||[奖金]||'|'||"
            "[其它]||'|'||[扣除]||'|'||[备注] from [教工工资] where [教工姓名]=:n",
            {{"n", name}})
        .toString();
}

} // namespace

class SalaryTest : public QObject {
    Q_OBJECT
private slots:
    // A staff member from the tree, a standard filling the pay, the deduction subtracted: 3000 +
    // 200 + 100 + 0 − 150 = 3150.00. The window stays for the next payment.
    void payThroughTheWindow() {
        TestApp t;
        staffAndStandards(t);
        SalaryWindows w(*t.ctx);
        QVERIFY(w.jggzjl->prepare());
        t.modal.then([&](QDialog& d) {
            auto& e = static_cast<TjggzsForm&>(d);
            QCOMPARE(d.windowTitle(), QStringLiteral("支付教工工资"));
            QCOMPARE(tree(e.TreeView1), (QStringList{"教学部:张老师,王老师", "后勤部:李老师"}));
            QCOMPARE(e.ComboBox1->currentIndex(), -1);
            QCOMPARE(e.ComboBox1->count(), 2);
            QCOMPARE(e.DateEdit1->text(), QStringLiteral("2024-05-17"));
            QCOMPARE(e.Memo1->toPlainText(), QStringLiteral("支付工资"));
            QCOMPARE(amounts(e), QStringList(6, "0.00"));
            QVERIFY(e.CurrencyEdit6->isReadOnly());

            // A press on a department chooses nobody.
            e.TreeView1->expandAll();
            QTest::mouseClick(e.TreeView1->viewport(), Qt::LeftButton, {},
                              e.TreeView1->visualItemRect(e.TreeView1->topLevelItem(0)).center());
            QVERIFY(e.Edit2->text().isEmpty());
            QTest::mouseClick(e.TreeView1->viewport(), Qt::LeftButton, {},
                              e.TreeView1->visualItemRect(e.TreeView1->topLevelItem(0)->child(1)).center());
            QCOMPARE(e.Edit2->text(), QStringLiteral("王老师"));
            QCOMPARE(e.Edit1->text(), QStringLiteral("G03"));

            e.ComboBox1->setCurrentIndex(0);
            QCOMPARE(amounts(e), (QStringList{"3000.00", "200.00", "100.00", "0.00", "0.00", "3300.00"}));
            e.CurrencyEdit5->setText("150");
            QCOMPARE(e.CurrencyEdit6->text(), QStringLiteral("3150.00"));
            // Another standard keeps the deduction.
            e.ComboBox1->setCurrentIndex(1);
            QCOMPARE(amounts(e), (QStringList{"2500.00", "100.00", "50.00", "20.00", "150", "2520.00"}));
            e.ComboBox1->setCurrentIndex(0);
            QCOMPARE(e.CurrencyEdit6->text(), QStringLiteral("3150.00"));

            e.BitBtn1->click();
            QCOMPARE(t.messages.log.size(), 1);
            QCOMPARE(t.messages.log[0].kind, QStringLiteral("info"));
            QCOMPARE(t.messages.log[0].title, QStringLiteral("提示信息"));
            QCOMPARE(t.messages.log[0].text, QStringLiteral("已成功录入 王老师 教工工资！"));
            QVERIFY(d.isVisible());
            QVERIFY(e.Edit1->text().isEmpty());
            QVERIFY(e.Edit2->text().isEmpty());
            QCOMPARE(e.ComboBox1->currentText(), QStringLiteral("一级"));
            QCOMPARE(e.CurrencyEdit6->text(), QStringLiteral("3150.00"));
            QCOMPARE(e.DateEdit1->text(), QStringLiteral("2024-05-17"));

            // A name typed instead of chosen: the staff number stays as it is (empty).
            e.Edit2->setText(" 赵老师 ");
            e.DateEdit1->setText("2024-05-02");
            e.BitBtn1->click();
            QCOMPARE(t.messages.lastText(), QStringLiteral("已成功录入  赵老师  教工工资！"));
            e.BitBtn2->click();
        });
        press(*w.jggzjl, "SpeedButton1");
        QCOMPARE(t.modal.shown, QStringList{"TjggzsForm"});
        QCOMPARE(payment(t, "王老师"),
                 QStringLiteral("2024-05-17|315000|G03|300000|20000|10000|0|15000|支付工资"));
        QCOMPARE(payment(t, "赵老师"),
                 QStringLiteral("2024-05-02|315000||300000|20000|10000|0|15000|支付工资"));

        // The list shows both, read again with its period.
        Dataset& ds = t.dm.ADODS_jggz;
        QCOMPARE(column(ds, "教工姓名"), (QStringList{"赵老师", "王老师"}));
        press(*w.jggzjl, "SpeedButton4");
        const PageStore& s = t.preview.captured.first();
        QCOMPARE(s.pages[0].texts("header"),
                 (QStringList{"日期", "金额", "工号", "姓名", "基本工资", "补贴", "奖金", "其它", "扣除"}));
        QCOMPARE(printedRows(s)[1], (QStringList{"2024-05-17", "3150.00", "G03", "王老师", "3000.00",
                                                 "200.00", "100.00", "0.00", "150.00"}));
        QCOMPARE(summary(s), (QStringList{"金额合计：", "6300.00"}));
    }

    // Each refusal names what is wrong, keeps the window and its values, and writes nothing.
    void refusals() {
        TestApp t;
        staffAndStandards(t);
        SalaryWindows w(*t.ctx);
        QVERIFY(w.jggzjl->prepare());
        const struct {
            const char* name;
            std::function<void(TjggzsForm&)> spoil;
            const char* message;
            const char* focus;
        } cases[] = {
            {"no name", [](TjggzsForm& e) { e.Edit2->setText("  "); }, "教师姓名不能为空！", "Edit2"},
            {"no standard", [](TjggzsForm& e) { e.ComboBox1->setCurrentIndex(-1); }, "工资标准不能为空！",
             "ComboBox1"},
            {"no date", [](TjggzsForm& e) { e.DateEdit1->clear(); },
             "请输入发放日期（按“年-月-日”，如 2024-05-17）！", "DateEdit1"},
            {"wrong date", [](TjggzsForm& e) { e.DateEdit1->setText("2024-02-30"); },
             "“发放日期”不是有效的日期，请按“年-月-日”（如 2024-05-17）输入！", "DateEdit1"},
            {"wrong amount", [](TjggzsForm& e) { e.CurrencyEdit3->setText("12.345"); },
             "“奖金”不是有效的金额！", "CurrencyEdit3"},
            {"negative deduction", [](TjggzsForm& e) { e.CurrencyEdit5->setText("-5"); },
             "各项扣除不能为负数！", "CurrencyEdit5"},
        };
        for (const auto& c : cases) {
            t.messages.clear();
            t.modal.then([&](QDialog& d) {
                auto& e = static_cast<TjggzsForm&>(d);
                e.TreeView1->choose("后勤部", "李老师");
                e.ComboBox1->setCurrentIndex(0);
                c.spoil(e);
                const QString before = e.Edit2->text();
                e.BitBtn1->click();
                QVERIFY2(d.isVisible(), c.name);
                QCOMPARE(d.focusWidget() ? d.focusWidget()->objectName() : QString(),
                         QString::fromLatin1(c.focus));
                QCOMPARE(e.Edit2->text(), before);
                d.reject();
            });
            press(*w.jggzjl, "SpeedButton1");
            QCOMPARE(t.messages.texts(), QStringList{QString::fromUtf8(c.message)});
            QCOMPARE(t.messages.log[0].kind, QStringLiteral("error"));
            QCOMPARE(t.count("教工工资"), 0);
        }
    }

    // Two staff members of one name: the number is the first one's, whichever node was pressed.
    void sameNameTakesTheFirstNumber() {
        TestApp t;
        t.insert("教师档案", {{"工号", "G01"}, {"姓名", "张老师"}, {"部门", "教学部"}});
        t.insert("教师档案", {{"工号", "G09"}, {"姓名", "张老师"}, {"部门", "后勤部"}});
        SalaryWindows w(*t.ctx);
        QVERIFY(w.jggzs->prepareAdd());
        QVERIFY(w.jggzs->TreeView1->choose("后勤部", "张老师"));
        QCOMPARE(w.jggzs->Edit1->text(), QStringLiteral("G01"));
    }
};

TAZUVE_TEST(SalaryTest)
#include "tst_salaries.moc"
