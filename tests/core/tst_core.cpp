#include "TestMain.h"

#include "core/AppPaths.h"
#include "core/Dates.h"
#include "core/Money.h"
#include "core/PasswordHash.h"
#include "core/Settings.h"

#include <QTemporaryDir>
#include <QTest>
#include <limits>

class CoreTest : public QObject {
    Q_OBJECT
private slots:
    void moneyParse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qlonglong>("cents");
        QTest::newRow("whole") << "12" << true << 1200LL;
        QTest::newRow("one decimal") << "12.3" << true << 1230LL;
        QTest::newRow("two decimals") << " 12.30 " << true << 1230LL;
        QTest::newRow("negative") << "-5.05" << true << -505LL;
        QTest::newRow("grouped") << "1,234.50" << true << 123450LL;
        QTest::newRow("grouped millions") << "-1,234,567" << true << -123456700LL;
        QTest::newRow("commas that group nothing") << "1,2,3" << false << 0LL;
        QTest::newRow("comma in the thousands") << "12,34" << false << 0LL;
        QTest::newRow("comma first") << ",123" << false << 0LL;
        QTest::newRow("comma in the decimals") << "1,234.5,0" << false << 0LL;
        QTest::newRow("leading dot") << ".5" << true << 50LL;
        QTest::newRow("three decimals") << "1.005" << false << 0LL;
        QTest::newRow("letters") << "12a" << false << 0LL;
        QTest::newRow("empty") << "" << false << 0LL;
        QTest::newRow("lone dot") << "." << false << 0LL;
    }
    void moneyParse() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qlonglong, cents);
        const auto m = Money::parse(text);
        QCOMPARE(m.has_value(), ok);
        if (ok) QCOMPARE(qlonglong(m->cents()), cents);
    }
    void moneyFormat() {
        QCOMPARE(Money::fromCents(0).toString(), QStringLiteral("0.00"));
        QCOMPARE(Money::fromCents(-5).toString(), QStringLiteral("-0.05"));
        QCOMPARE(Money::fromCents(123456789).toString(), QStringLiteral("1234567.89"));
        // Ten items of 0.10 add up to exactly 1.00.
        Money sum;
        for (int i = 0; i < 10; ++i)
            sum += *Money::parse("0.10");
        QCOMPARE(sum, Money::fromCents(100));
    }

    void moneyArithmeticNeverWraps_data() {
        QTest::addColumn<qlonglong>("a");
        QTest::addColumn<qlonglong>("b");
        QTest::addColumn<bool>("sumFits");
        QTest::addColumn<bool>("differenceFits");
        const qlonglong top = std::numeric_limits<qint64>::max();
        const qlonglong bottom = std::numeric_limits<qint64>::min();
        QTest::newRow("small") << 150LL << -50LL << true << true;
        QTest::newRow("top plus one") << top << 1LL << false << true;
        QTest::newRow("top minus minus one") << top << -1LL << true << false;
        QTest::newRow("bottom plus minus one") << bottom << -1LL << false << true;
        QTest::newRow("bottom minus one") << bottom << 1LL << true << false;
        QTest::newRow("twelve largest bookings' worth")
            << qlonglong(11 * 12 * Money::kLargestEntryCents) << qlonglong(11 * Money::kLargestEntryCents)
            << true << true;
    }
    void moneyArithmeticNeverWraps() {
        QFETCH(qlonglong, a);
        QFETCH(qlonglong, b);
        QFETCH(bool, sumFits);
        QFETCH(bool, differenceFits);
        const Money x = Money::fromCents(a), y = Money::fromCents(b);
        QCOMPARE(x.plus(y).has_value(), sumFits);
        QCOMPARE(x.minus(y).has_value(), differenceFits);
        if (sumFits) QCOMPARE(qlonglong(x.plus(y)->cents()), a + b);
        if (differenceFits) QCOMPARE(qlonglong(x.minus(y)->cents()), a - b);
        bool thrown = false;
        try {
            Money z = x;
            z += y;
            QCOMPARE(qlonglong(z.cents()), a + b);
        } catch (const MoneyOverflow&) {
            thrown = true;
        }
        QCOMPARE(thrown, !sumFits);
    }
    void moneyNegationAndTextAtTheEdges() {
        const Money bottom = Money::fromCents(std::numeric_limits<qint64>::min());
        QVERIFY(!bottom.negated());
        QVERIFY_THROWS_EXCEPTION(MoneyOverflow, -bottom);
        QCOMPARE(bottom.toString(), QStringLiteral("-92233720368547758.08"));
        QCOMPARE(Money::fromCents(std::numeric_limits<qint64>::max()).negated()->toString(),
                 QStringLiteral("-92233720368547758.07"));
        QVERIFY(Money::fromCents(Money::kLargestEntryCents).isEntry());
        QVERIFY(Money::fromCents(-Money::kLargestEntryCents).isEntry());
        QVERIFY(!Money::fromCents(Money::kLargestEntryCents + 1).isEntry());
        QCOMPARE(Money::fromCents(Money::kLargestEntryCents).toString(), QStringLiteral("99999999.99"));
    }

    void monthAge_data() {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<int>("age");
        QTest::newRow("30 days") << 30 << 0;
        QTest::newRow("31 days") << 31 << 1;
        QTest::newRow("365 days") << 365 << 11;
        QTest::newRow("366 days") << 366 << 12;
        QTest::newRow("1710 days") << 1710 << 56;
        QTest::newRow("future 61 days") << -61 << 2;
        QTest::newRow("same day") << 0 << 0;
    }
    void monthAge() {
        QFETCH(int, daysAgo);
        QFETCH(int, age);
        const QDate today(2024, 5, 17);
        QCOMPARE(dates::monthAge(today.addDays(-daysAgo), today), age);
    }
    void monthAgeWorkedExample() { QCOMPARE(dates::monthAge(QDate(2001, 1, 1), QDate(2005, 9, 7)), 56); }

    void dateText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("stored form") << "2024-05-07" << QDate(2024, 5, 7);
        QTest::newRow("short month and day") << "2024-5-7" << QDate(2024, 5, 7);
        QTest::newRow("spaces around") << " 2024-12-31 " << QDate(2024, 12, 31);
        QTest::newRow("leap day") << "2024-02-29" << QDate(2024, 2, 29);
        QTest::newRow("no such day") << "2024-02-30" << QDate();
        QTest::newRow("month 13") << "2024-13-01" << QDate();
        QTest::newRow("two-digit year") << "24-05-07" << QDate();
        QTest::newRow("five-digit year") << "20245-05-07" << QDate();
        QTest::newRow("three-digit month") << "2024-005-07" << QDate();
        QTest::newRow("trailing text") << "2024-05-07x" << QDate();
        QTest::newRow("time of day") << "2024-05-07 10:00" << QDate();
        QTest::newRow("slashes") << "2024/05/07" << QDate();
        QTest::newRow("no day") << "2024-05-" << QDate();
        QTest::newRow("letters") << "abc" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void dateText() {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(dates::fromText(text), date);
        if (date.isValid()) QCOMPARE(dates::fromText(dates::toText(date)), date);
    }
    void dateWritten() {
        QCOMPARE(dates::toText(QDate(2024, 5, 7)), QStringLiteral("2024-05-07"));
        QCOMPARE(dates::toText(QDate(987, 12, 31)), QStringLiteral("0987-12-31"));
        QCOMPARE(dates::toText(QDate()), QString());
    }

    void passwords() {
        const QString h = password::hash("7305");
        QVERIFY(h.startsWith("$argon2id$"));
        QVERIFY(password::verify("7305", h));
        QVERIFY(!password::verify("7305 ", h));
        QVERIFY(!password::verify("", h));
        QVERIFY(!password::verify("7305", "7305")); // a plain value is no hash
        QVERIFY(password::hash("7305") != h);       // salted
        const QString empty = password::hash("");
        QVERIFY(password::verify("", empty));
    }

    void settingsAndPaths() {
        QTemporaryDir dir;
        const AppPaths p = AppPaths::fromArguments({"prog", "--appdir", dir.path()});
        QVERIFY(p.appFolder().endsWith('/'));
        QCOMPARE(p.dataFile(), p.appFolder() + "data/tazuve.ktd");
        Settings s(p.settingsFile());
        QCOMPARE(s.inputMethod(), QString());
        QCOMPARE(s.databasePassword(), QStringLiteral("qn52ub39xoke"));
        s.setInputMethod(QStringLiteral("拼音"));
        QCOMPARE(Settings(p.settingsFile()).inputMethod(), QStringLiteral("拼音"));
    }
};

TAZUVE_TEST(CoreTest)
#include "tst_core.moc"
