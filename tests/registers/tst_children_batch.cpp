#include "TestMain.h"
#include "tst_children_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

void seed(Kids& k) {
    k.classes({s("小班"), s("中班"), s("大班")});
    k.t.insert(s("收费标准"), {{s("标准名称"), s("全托")}});
    k.child(s("小1"), s("小班"), {{s("民族"), s("汉族")}});
    k.child(s("小2"), s("小班"), {{s("民族"), s("回族")}});
    k.child(s("中1"), s("中班"), {{s("民族"), s("回族")}, {s("收费标准"), s("全托")}});
    k.child(s("中2"), s("中班"), {{s("民族"), s("汉族")}});
    k.child(s("大1"), s("大班"), {{s("民族"), ""}, {s("收费标准"), s("全托")}});
    k.t.insert(s("幼儿收退费"), {{s("学生姓名"), s("小1")}, {s("班级名称"), s("小班")}});
}

} // namespace

class BatchOperationsTest : public QObject {
    Q_OBJECT
private slots:
    void openingFillsListsAndClearsChoices() {
        Kids k;
        seed(k);
        TplczForm& b = *k.w.plcz;
        b.CheckBox4->setChecked(true);
        b.ComboBox4->setCurrentText(s("回族"));
        b.prepare();
        QCOMPARE(b.ComboBox1->count(), 3);
        QCOMPARE(b.ComboBox2->itemText(2), s("大班"));
        QCOMPARE(b.ComboBox3->count(), 3);
        QCOMPARE(b.ComboBox5->itemText(0), s("全托"));
        QCOMPARE(b.ComboBox1->currentIndex(), -1);
        QVERIFY(b.ComboBox4->currentText().isEmpty());
        QCOMPARE(b.ComboBox4->count(), 20);
        QCOMPARE(b.ComboBox4->itemText(19), s("其它民族"));
        for (QCheckBox* c : {b.CheckBox1, b.CheckBox2, b.CheckBox3, b.CheckBox4})
            QVERIFY(!c->isChecked());
        QVERIFY(!b.ComboBox1->isEditable());
        // Ticking follows the three lists' text.
        b.ComboBox5->setCurrentText(s("全托"));
        QVERIFY(b.CheckBox3->isChecked());
        b.ComboBox5->setCurrentText(" ");
        QVERIFY(!b.CheckBox3->isChecked());
    }

    void changeClass_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("inMiddle");
        QTest::newRow("small into middle") << s("小班") << s("中班") << s("批量修改完毕！") << 4;
        QTest::newRow("same class") << s("中班") << s("中班") << s("批量修改完毕！") << 2;
        QTest::newRow("no class before") << QString() << s("中班") << s("更改前班级不能为空！") << 2;
        QTest::newRow("no class after") << s("小班") << QString() << s("更改后班级不能为空！") << 2;
    }
    void changeClass() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, message);
        QFETCH(int, inMiddle);
        Kids k;
        seed(k);
        QVERIFY(k.w.yeda->prepare());
        TplczForm& b = *k.w.plcz;
        b.prepare();
        b.ComboBox1->setCurrentIndex(b.ComboBox1->findText(before));
        b.ComboBox2->setCurrentIndex(b.ComboBox2->findText(after));
        b.BitBtn1->click();
        QCOMPARE(k.t.messages.texts(), QStringList{message});
        QCOMPARE(k.t.scalar(s("select count(*) from [学生档案] where [班级名称]='中班'")).toInt(), inMiddle);
        // Only the children move: the class register and the fee records stay as they were.
        QCOMPARE(k.t.count(s("班级")), 3);
        QCOMPARE(k.t.scalar(s("select [班级名称] from [幼儿收退费]")).toString(), s("小班"));
        QVERIFY(k.xsda().isOpen());
        QCOMPARE(k.xsda().recordCount(), 5);
    }

    void batchDelete_data() {
        QTest::addColumn<QVariantMap>("lists");
        QTest::addColumn<QList<int>>("hand");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("class and nationality together")
            << QVariantMap{{"ComboBox3", "小班"}, {"ComboBox4", "回族"}} << QList<int>{}
            << QStringList{"中2", "大1"};
        QTest::newRow("fee standard")
            << QVariantMap{{"ComboBox5", "全托"}} << QList<int>{} << QStringList{"小1", "小2", "中2"};
        QTest::newRow("everything, whatever else")
            << QVariantMap{{"ComboBox3", "大班"}} << QList<int>{4} << QStringList{};
        QTest::newRow("ticked by hand, empty input")
            << QVariantMap{} << QList<int>{2} << QStringList{"小1", "小2", "中1", "中2"};
        QTest::newRow("nothing ticked")
            << QVariantMap{} << QList<int>{} << QStringList{"小1", "小2", "中1", "中2", "大1"};
        QTest::newRow("typed text untouched by quotes")
            << QVariantMap{{"ComboBox4", "' or ''='"}} << QList<int>{}
            << QStringList{"小1", "小2", "中1", "中2", "大1"};
    }
    void batchDelete() {
        QFETCH(QVariantMap, lists);
        QFETCH(QList<int>, hand);
        QFETCH(QStringList, left);
        Kids k;
        seed(k);
        QVERIFY(k.w.yeda->prepare());
        TplczForm& b = *k.w.plcz;
        b.prepare();
        for (auto it = lists.begin(); it != lists.end(); ++it)
            b.findChild<QComboBox*>(it.key())->setCurrentText(it.value().toString());
        for (int n : hand)
            b.findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(n))->setChecked(true);
        b.BitBtn2->click();
        QCOMPARE(k.t.messages.texts(), QStringList{s("批量删除完毕！")});
        QCOMPARE(k.t.messages.log.first().kind, QStringLiteral("info"));
        QStringList want = left;
        want.sort();
        QCOMPARE(k.shownSorted(), want);
        QCOMPARE(k.t.count(s("学生档案")), int(left.size()));
        QCOMPARE(k.t.count(s("幼儿收退费")), 1);
        QCOMPARE(k.t.count(s("班级")), 3);
    }

    void refusedDeleteChangesNothing() {
        Kids k;
        seed(k);
        QVERIFY(k.w.yeda->prepare());
        k.t.refuse("delete", "学生档案", "回族档案不能删除", "old.[民族]='回族'");
        TplczForm& b = *k.w.plcz;
        b.prepare();
        b.ComboBox3->setCurrentText(s("大班")); // would succeed on its own
        b.ComboBox4->setCurrentText(s("回族")); // refused
        b.BitBtn2->click();
        QCOMPARE(k.t.messages.texts(), QStringList{s("回族档案不能删除")});
        QCOMPARE(k.t.count(s("学生档案")), 5); // the first delete was rolled back with it
        QVERIFY(k.xsda().isOpen());
        QCOMPARE(k.xsda().recordCount(), 5);
    }

    void manyChildrenInOneGo() {
        Kids k;
        {
            Transaction tr(k.t.dm.mainADOC);
            Statement st =
                k.t.dm.mainADOC.prepare(s("insert into [学生档案] ([姓名],[班级名称]) values (:xm,:bj)"));
            for (int i = 0; i < 10000; ++i) {
                st.bind("xm", QString::number(i));
                st.bind("bj", i % 2 ? s("小班") : s("大班"));
                st.execute();
            }
            tr.commit();
        }
        batch::DeleteChoice c;
        c.byClass = true;
        c.className = s("小班");
        QCOMPARE(batch::deleteChildren(k.t.dm, c), 5000);
        QCOMPARE(batch::changeClass(k.t.dm, s("大班"), s("中班")), 5000);
        QCOMPARE(k.t.count("学生档案"), 5000);
        QCOMPARE(k.t.scalar(s("select count(*) from [学生档案] where [班级名称]='中班'")).toInt(), 5000);
    }
};
TAZUVE_TEST(BatchOperationsTest)

#include "tst_children_batch.moc"
