#include "TestMain.h"

#include "core/AmountInCapitals.h"

#include <QTest>

class AmountInCapitalsTest : public QObject {
    Q_OBJECT
private slots:
    void money_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        auto row = [](const char* name, double a, const char* t) {
            QTest::newRow(name) << a << QString::fromUtf8(t);
        };
        row("0", 0, "零元整");
        row("10", 10, "拾元整");
        row("15", 15, "拾伍元整");
        row("100.5", 100.5, "壹佰元伍角");
        row("105", 105, "壹佰零伍元整");
        row("1001", 1001, "壹仟零壹元整");
        row("1010", 1010, "壹仟零壹拾元整");
        row("10000", 10000, "壹万元整");
        row("10010", 10010, "壹万零拾元整");
        row("10500", 10500, "壹万零伍佰元整");
        row("11000", 11000, "壹万壹仟元整");
        row("100000", 100000, "拾万元整");
        row("105000", 105000, "拾万伍仟元整");
        row("100000000.05", 100000000.05, "壹亿元零伍分");
        row("100001000", 100001000, "壹亿零壹仟元整");
        row("110000000", 110000000, "壹亿壹仟万元整");
        row("123456789.12", 123456789.12, "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分");
        row("1000000000000", 1000000000000.0, "壹万亿元整");
        row("-3.2", -3.2, "负叁元贰角");
        row("0.5", 0.5, "伍角");
        row("0.05", 0.05, "伍分");
        row("1.05", 1.05, "壹元零伍分");
        row("99.999 carries", 99.999, "壹佰元整");
        row("0.999 carries", 0.999, "壹元整");
        row("-0.001 keeps its sign", -0.001, "负零元整");
        row("-0 is zero", -0.0, "零元整");
        row("1.005 rounds half up", 1.005, "壹元零壹分");
        row("2.675 rounds half up", 2.675, "贰元陆角捌分");
        row("0.004 rounds to zero", 0.004, "零元整");
        row("12.30", 12.30, "拾贰元叁角");
        row("middle group below 1000", 100050000, "壹亿零伍万元整");
        row("skipped wan before 1000+", 100002000, "壹亿零贰仟元整");
        row("skipped wan before small", 100000020, "壹亿零贰拾元整");
        row("lone ten in middle group", 100100000, "壹亿零拾万元整");
        row("every digit", 9876543210.98, "玖拾捌亿柒仟陆佰伍拾肆万叁仟贰佰壹拾元玖角捌分");
    }
    void money() {
        QFETCH(double, amount);
        QFETCH(QString, text);
        const auto r = AmountInCapitals(0, amount);
        QVERIFY(r.ok());
        QCOMPARE(r.text, text);
    }

    void plainNumber_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("20") << 20.0 << QStringLiteral("贰拾");
        QTest::newRow("3.14") << 3.14 << QStringLiteral("叁点壹肆");
        QTest::newRow("3.05") << 3.05 << QStringLiteral("叁点零伍");
        QTest::newRow("0.5") << 0.5 << QStringLiteral("零点伍");
        QTest::newRow("-2") << -2.0 << QStringLiteral("负贰");
        QTest::newRow("no rounding") << 99.999 << QStringLiteral("玖拾玖点玖玖玖");
        QTest::newRow("0.0001") << 0.0001 << QStringLiteral("零点零零零壹");
        QTest::newRow("10010") << 10010.0 << QStringLiteral("壹万零拾");
    }
    void plainNumber() {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(AmountInCapitals(1, amount).text, text);
    }

    // Exact amounts read the same as the binary ones, without any rounding surprises.
    void exactAmounts_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("money 1.05") << "1.05" << 0 << QStringLiteral("壹元零伍分");
        QTest::newRow("money -0.50") << "-0.50" << 0 << QStringLiteral("负伍角");
        QTest::newRow("money 100000000.05") << "100000000.05" << 0 << QStringLiteral("壹亿元零伍分");
        QTest::newRow("money 0.00") << "0.00" << 0 << QStringLiteral("零元整");
        QTest::newRow("plain 12.30 drops the zero") << "12.30" << 1 << QStringLiteral("拾贰点叁");
    }
    void exactAmounts() {
        QFETCH(QString, amount);
        QFETCH(int, type);
        QFETCH(QString, text);
        QCOMPARE(AmountInCapitals(type, *Money::parse(amount)).text, text);
        QCOMPARE(amountInCapitalsFromText(type, amount).text, text);
    }

    void textInput() {
        QCOMPARE(amountInCapitalsFromText(0, "-0.001").text, QStringLiteral("负零元整"));
        QCOMPARE(amountInCapitalsFromText(0, "-0.00").text, QStringLiteral("零元整"));
        QCOMPARE(amountInCapitalsFromText(0, "1.005").text, QStringLiteral("壹元零壹分"));
        QCOMPARE(amountInCapitalsFromText(0, "007").text, QStringLiteral("柒元整"));
        for (const char* bad : {"", "-", ".", "1.2.3", "12a", "1e5"}) {
            const auto r = amountInCapitalsFromText(0, QString::fromLatin1(bad));
            QVERIFY2(!r.ok() && r.text.isEmpty(), bad);
        }
    }

    void wrongTypeIsRefused() {
        for (int type : {-1, 2, 7}) {
            const auto d = AmountInCapitals(type, 12.5);
            QVERIFY(d.text.isEmpty());
            QCOMPARE(d.error, QStringLiteral("参数错误：选择转换类型参数值错误！"));
            QCOMPARE(AmountInCapitals(type, Money::fromCents(1250)).error, d.error);
            QCOMPARE(amountInCapitalsFromText(type, "12.5").error, d.error);
        }
        QVERIFY(!AmountInCapitals(0, std::nan("")).ok());
    }
};

TAZUVE_TEST(AmountInCapitalsTest)
#include "tst_amount.moc"
