#include "TestApp.h"
#include "TestMain.h"

#include "data/BookItems.h"
#include "ui/AmountBoxes.h"
#include "ui/CurrencyEdit.h"

#include <QTest>
#include <QWidget>
#include <limits>

class AmountBoxesTest : public QObject {
    Q_OBJECT
private slots:
    void totalFollowsEveryBox() {
        QWidget w;
        AmountBoxes a(&w, bookitems::feeItems());
        QCOMPARE(a.itemBoxes.size(), 10);
        QCOMPARE(a.itemBoxes[0]->objectName(), QStringLiteral("CurrencyEdit1"));
        QCOMPARE(a.takenOffBox->objectName(), QStringLiteral("CurrencyEdit11"));
        QCOMPARE(a.totalBox->objectName(), QStringLiteral("CurrencyEdit12"));
        QVERIFY(a.totalBox->isReadOnly());
        a.clear();
        QCOMPARE(a.totalBox->text(), QStringLiteral("0.00"));

        a.itemBoxes[0]->setText("1000.10");
        a.itemBoxes[9]->setText("0.01");
        QCOMPARE(a.total(), Money::fromCents(100011));
        a.takenOffBox->setText("200");
        QCOMPARE(a.totalBox->text(), QStringLiteral("800.11"));
        a.takenOffBox->setText("2000");
        QCOMPARE(a.totalBox->text(), QStringLiteral("-999.89"));

        // A standard's amounts keep what is taken off.
        QList<Money> s;
        for (int i = 1; i <= 10; ++i)
            s << Money::fromCents(i * 1000);
        a.setAmounts(s);
        QCOMPARE(a.amounts(), s);
        QCOMPARE(a.takenOff(), Money::fromCents(200000));
        QCOMPARE(a.total(), Money::fromCents(55000 - 200000));
    }

    void badAmountNamesItsBox() {
        TestApp t;
        QWidget w;
        AmountBoxes a(&w, bookitems::payItems());
        a.clear();
        QVERIFY(a.validate(t.messages, "扣除："));
        a.itemBoxes[1]->setText("1.2.3");
        QVERIFY(!a.validate(t.messages, "扣除："));
        QCOMPARE(t.messages.lastText(), QStringLiteral("“补贴”不是有效的金额！"));
    }

    // No sum of a kindergarten's bookings can leave the range of amounts once a box takes at most
    // 99,999,999.99 (Money::kLargestEntryCents).
    void aBoxTakesNoMoreThanTheLargestEntry() {
        TestApp t;
        QWidget w;
        AmountBoxes a(&w, bookitems::feeItems());
        a.clear();
        CurrencyEdit* box = a.itemBoxes[0];
        box->clear();
        QTest::keyClicks(box, "1234567890");
        QCOMPARE(box->text(), QStringLiteral("12345678"));
        box->clear();
        QTest::keyClicks(box, "-99999999.999");
        QCOMPARE(box->text(), QStringLiteral("-99999999.99"));
        QVERIFY(box->isValidInput());

        // Set from elsewhere (a standard another program wrote): shown, but refused.
        box->setValue(Money::fromCents(Money::kLargestEntryCents + 1));
        QVERIFY(!box->isValidInput());
        QVERIFY(!a.validate(t.messages, "退    费："));
        QCOMPARE(t.messages.lastText(), QStringLiteral("“管理费”不是有效的金额！"));

        // A total that would wrap is refused (amounts no box holds, from another program).
        QList<Money> huge;
        for (int i = 0; i < 10; ++i)
            huge << Money::fromCents(std::numeric_limits<qint64>::max() / 4);
        QVERIFY_THROWS_EXCEPTION(DbError, bookitems::total(huge, Money()));
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 bookitems::total({}, Money::fromCents(std::numeric_limits<qint64>::min())));
    }

    void standardAmountsByName() {
        TestApp t;
        t.insert("收费标准", {{"标准名称", "全托"}, {"管理费", "100.50"}, {"其它费用", 7}});
        t.insert("收费标准", {{"标准名称", "全托"}, {"管理费", 1}});
        const auto found = bookitems::standardAmounts(t.dm.ADOQ_xzsf, "全托", bookitems::feeItems());
        QVERIFY(found);
        QCOMPARE(found->size(), 10);
        QCOMPARE(found->at(0), Money::fromCents(10050)); // the first row of that name
        QCOMPARE(found->at(1), Money());                 // NULL reads 0.00
        QCOMPARE(found->at(9), Money::fromCents(700));
        QVERIFY(!t.dm.ADOQ_xzsf.isOpen());
        QVERIFY(!bookitems::standardAmounts(t.dm.ADOQ_xzsf, "半托", bookitems::feeItems()));
    }
};

TAZUVE_TEST(AmountBoxesTest)
#include "tst_amount_boxes.moc"
