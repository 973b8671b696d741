#include "BookFixture.h"
#include "TestMain.h"

#include "accounts/FeeWindows.h"
#include "accounts/UnpaidList.h"
#include "ui/AmountBoxes.h"
#include "ui/ListGrid.h"
#include "ui/MonthEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// May 2024 in two classes. 大一班: 王小明 paid once, 李小红 paid twice, 张小刚 has only a refund (a
// negative total). 小一班: 赵小丽 paid on the last day of April, 陈小华 has never paid here (a
// booking of her name in 大一班, without a number, is not hers), 周小芳 has no number and paid
// under her name and class, 刘小东 has no fee standard. Both standards come to 1200.00.
struct Month {
    Month() : w(*t.ctx) {
        for (const char* c : {"小一班", "大一班"}) // listed in the register's order
            t.insert("班级", {{"班级名称", QString::fromUtf8(c)}});
        t.insert("收费标准", {{"标准名称", "全托"}, {"保教费", "1000.00"}, {"伙食费", "200.00"}});
        t.insert("收费标准", {{"标准名称", "半托"}, {"保教费", "800.00"}, {"接送费", "400.00"}});
        child("001", "王小明", "大一班", "全托");
        child("002", "李小红", "大一班", "全托");
        child("003", "张小刚", "大一班", "半托");
        child("004", "赵小丽", "小一班", "全托");
        child("", "陈小华", "小一班", "半托", "13800000005", "13900000005");
        child("", "周小芳", "小一班", "全托");
        child("007", "刘小东", "小一班", "");
        book("2024-05-01", "001", "王小明", "大一班", "1200.00");
        book("2024-05-02", "002", "李小红", "大一班", "600.00");
        book("2024-05-31", "002", "李小红", "大一班", "600.00");
        book("2024-05-10", "003", "张小刚", "大一班", "-50.00");
        book("2024-04-30", "004", "赵小丽", "小一班", "1200.00");
        book("2024-06-01", "004", "赵小丽", "小一班", "1200.00");
        book("2024-05-12", "", "陈小华", "大一班", "1200.00");
        book("2024-05-15", "", "周小芳", "小一班", "1200.00");
    }
    void child(const char* number, const char* name, const char* cls, const char* standard,
               const char* father = "", const char* mother = "") {
        t.insert("学生档案", {{"学号", number},
                              {"姓名", name},
                              {"班级名称", cls},
                              {"收费标准", standard},
                              {"父亲电话", father},
                              {"母亲电话", mother}});
    }
    void book(const char* day, const char* number, const char* name, const char* cls, const char* total) {
        t.insert("幼儿收退费", {{"日期", day},
                                {"学号", number},
                                {"学生姓名", name},
                                {"班级名称", cls},
                                {"合计金额", total},
                                {"备注", "幼儿收费"}});
    }
    TqfmdForm& list() { return *w.qfmd; }
    // The rows shown: class, number, name, standard, amount, father's and mother's telephone.
    QStringList shown() {
        QStringList out;
        const Dataset& ds = list().dataset();
        for (int r = 0; r < ds.recordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < ds.fieldCount(); ++c) {
                const QVariant v = ds.value(r, c);
                cells << (v.typeId() == qMetaTypeId<Money>() ? v.value<Money>().toString() : v.toString());
            }
            out << cells.join('|');
        }
        return out;
    }

    TestApp t;
    FeeWindows w;
};

const QStringList kUnpaid = {
    "小一班|004|赵小丽|全托|1200.00||",
    "小一班||陈小华|半托|1200.00|13800000005|13900000005",
    "大一班|003|张小刚|半托|1200.00||",
};

} // namespace

class UnpaidListTest : public QObject {
    Q_OBJECT
private slots:
    // Opened from the fee records on this month: exactly those who paid nothing in it.
    void showsWhoPaidNothingThisMonth() {
        Month m;
        QVERIFY(m.w.yesf->prepare());
        bool seen = false;
        m.t.modal.then([&](QDialog& d) {
            seen = true;
            QCOMPARE(d.objectName(), QStringLiteral("TqfmdForm"));
            QCOMPARE(d.windowTitle(), QStringLiteral("欠费名单"));
        });
        books::press(*m.w.yesf, "SpeedButton8");
        QVERIFY(seen);
        QCOMPARE(m.list().MonthEdit1->text(), QStringLiteral("2024-05"));
        QCOMPARE(m.list().ComboBox1->currentText(), QStringLiteral("所有班级"));
        QCOMPARE(m.list().dataset().fieldNames(),
                 (QStringList{"班级名称", "学号", "姓名", "收费标准", "应收金额", "父亲电话", "母亲电话"}));
        QCOMPARE(m.shown(), kUnpaid);
        QCOMPARE(m.list().Label1->text(), QStringLiteral("共 3 人，应收合计 3600.00 元"));
    }

    // Another class, another month; a standard no longer in the register leaves the amount empty.
    void aClassAndAMonthAreChosen() {
        Month m;
        QVERIFY(m.list().prepare());
        m.list().ComboBox1->setCurrentText("小一班");
        m.list().BitBtn1->click();
        QCOMPARE(m.shown(), kUnpaid.mid(0, 2));
        QCOMPARE(m.list().Label1->text(), QStringLiteral("共 2 人，应收合计 2400.00 元"));

        // June: only 赵小丽 has paid (on its first day).
        m.list().MonthEdit1->setMonth(QDate(2024, 6, 1));
        m.t.dm.mainADOC.exec("delete from [收费标准] where [标准名称]='半托'");
        m.list().BitBtn1->click();
        QCOMPARE(m.shown(), (QStringList{"小一班||周小芳|全托|1200.00||",
                                         "小一班||陈小华|半托||13800000005|13900000005"}));
        QCOMPARE(m.list().Label1->text(), QStringLiteral("共 2 人，应收合计 1200.00 元"));
    }

    // The list prints with its month, class and the print time, and ends with the count and the sum.
    void printsWithTheMonthAndTheSum() {
        Month m;
        QVERIFY(m.list().prepare());
        books::press(m.list(), "SpeedButton4");
        QCOMPARE(m.t.preview.captured.size(), 1);
        const PageStore& p = m.t.preview.captured.last();
        QCOMPARE(p.pages.first().texts("title"), QStringList{"欠费名单"});
        QCOMPARE(p.pages.first().texts("leftHeader"), QStringList{"统计月份：2024-05    班级名称：所有班级"});
        QCOMPARE(p.pages.first().texts("rightHeader"), QStringList{"打印时间：2024-05-17  "});
        QCOMPARE(books::printedRows(p).size(), 3);
        QCOMPARE(books::printedRows(p).first(),
                 (QStringList{"小一班", "004", "赵小丽", "全托", "1200.00", "", ""}));
        QCOMPARE(books::summary(p), (QStringList{"共 3 人，应收合计：", "3600.00"}));
    }

    // A double click opens the fee desk with the child and its standard chosen; once it has paid,
    // the list no longer holds it.
    void aDoubleClickOpensTheDeskForTheChild() {
        Month m;
        m.t.ctx->session.setKindergartenName("阳光幼儿园");
        QVERIFY(m.w.yesf->prepare());
        m.t.modal.then([&](QDialog&) {
            TqfmdForm& l = m.list();
            l.dataset().moveTo(1);
            m.t.modal.then([&](QDialog& d) {
                auto& desk = static_cast<TyesfsForm&>(d);
                QCOMPARE(desk.Edit2->text(), QStringLiteral("陈小华"));
                QCOMPARE(desk.Edit1->text(), QString());
                QCOMPARE(desk.chosenClass(), QStringLiteral("小一班"));
                QCOMPARE(desk.ComboBox1->currentText(), QStringLiteral("半托"));
                QCOMPARE(desk.amounts->total().toString(), QStringLiteral("1200.00"));
                desk.BitBtn1->click();
            });
            emit l.grid()->doubleClicked(l.grid()->model()->index(1, 0));
            QCOMPARE(m.shown(), (QStringList{kUnpaid[0], kUnpaid[2]}));
        });
        books::press(*m.w.yesf, "SpeedButton8");
        QCOMPARE(m.t.modal.shown, (QStringList{"TqfmdForm", "TyesfsForm"}));
        QCOMPARE(m.t.scalar("select [班级名称]||'|'||[学号]||'|'||[合计金额] from [幼儿收退费] where "
                            "[学生姓名]='陈小华' and [日期]='2024-05-17'")
                     .toString(),
                 QStringLiteral("小一班||120000"));
    }
};

TAZUVE_TEST(UnpaidListTest)

#include "tst_unpaid.moc"
