/*
 * Starts this test program twice more as separate processes and lets both book into one server
 * database at the same time. The environment tells each process its server and desk number, and
 * each prints the keys it was given as KEY lines, which the parent reads from its output. Since
 * booking(desk, n) gives the same values in every process, the parent can work out the expected
 * sums by itself and compare them with the table.
 */
#include "TestApp.h"
#include "TestMain.h"

#include "accounts/Fees.h"
#include "data/BookItems.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTest>

namespace {

const char* const kServer = "TAZUVE_BOOKING_SERVER";
const char* const kDesk = "TAZUVE_BOOKING_DESK";
constexpr int kBookings = 1000;

// The n-th booking of a desk: every amount different, so that the sums tell a lost booking.
Booking booking(int desk, int n) {
    Booking b;
    b.date = QDate(2024, 5, 1).addDays(n % 28);
    b.className = QStringLiteral("大班");
    b.number = QStringLiteral("%1-%2").arg(desk).arg(n);
    b.name = QStringLiteral("幼儿%1").arg(n);
    // For n = 5 the first item is 1000.05; the second is 0.08 at desk 1 and 0.15 at desk 2; the
    // others are zero.
    for (int i = 0; i < bookitems::feeItems().size(); ++i)
        b.items << Money::fromCents(i == 0 ? 100000 + n : (i == 1 ? desk * 7 + 1 : 0));
    b.takenOff = Money::fromCents(n % 3);
    // Worked out from the booking, so the items and the refund have to be set before it.
    b.total = bookitems::total(b);
    // The remark is what the parent later selects by to tell the two desks' rows apart.
    b.remark = QStringLiteral("收费台%1").arg(desk);
    return b;
}

} // namespace

// Two fee desks on two computers booking at the same moment into one server database.
class ConcurrentBookingTest : public QObject {
    Q_OBJECT
private slots:
    void twoDesksBookAtOnce() {
        TestApp t;
        if (!t.onServer()) QSKIP("two computers on one server");
        QList<QProcess*> desks;
        // Both processes are started before either is waited for; waiting inside this loop would
        // make them book one after the other.
        for (int desk = 1; desk <= 2; ++desk) {
            auto* p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(kServer, t.source().server);
            env.insert(kDesk, QString::number(desk));
            p->setProcessEnvironment(env);
            p->start(QCoreApplication::applicationFilePath(), {"-class", "BookingDesk"});
            desks << p;
        }
        QSet<qint64> keys;
        for (QProcess* p : desks) {
            // Waits up to 300000 ms, five minutes, for each desk.
            QVERIFY(p->waitForFinished(300000));
            QCOMPARE(p->exitCode(), 0);
            for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
                if (line.startsWith("KEY ")) keys.insert(line.mid(4).toLongLong());
        }
        // Every booking each desk was told it made is there, each under a key of its own.
        QCOMPARE(keys.size(), 2 * kBookings);
        QCOMPARE(t.count("幼儿收退费"), 2 * kBookings);
        QCOMPARE(t.scalar("select count(distinct [编号]) from [幼儿收退费]").toInt(), 2 * kBookings);
        for (int desk = 1; desk <= 2; ++desk) {
            Money total, first;
            for (int n = 0; n < kBookings; ++n) {
                total = total + booking(desk, n).total;
                first = first + booking(desk, n).items[0];
            }
            const QVariantMap p{{"bz", QStringLiteral("收费台%1").arg(desk)}};
            QCOMPARE(t.scalar("select count(*) from [幼儿收退费] where [备注]=:bz", p).toInt(), kBookings);
            QCOMPARE(t.scalar("select sum([合计金额]) from [幼儿收退费] where [备注]=:bz", p).value<Money>(),
                     total);
            // The first items of a desk add up to 1000 × 100000 + 499500 = 100499500 cents, so a
            // lost or doubled booking shifts the sum.
            QCOMPARE(t.scalar("select sum([管理费]) from [幼儿收退费] where [备注]=:bz", p).value<Money>(),
                     first);
        }
        const QVariant highest = t.scalar("select max([编号]) from [幼儿收退费]");
        QVERIFY(keys.contains(highest.toLongLong()));
    }
};
TAZUVE_TEST(ConcurrentBookingTest)

// One desk of the test above, in a process of its own.
class BookingDesk : public QObject {
    Q_OBJECT
private slots:
    void book() {
        const QString server = qEnvironmentVariable(kServer);
        // In an ordinary run the variable is not set, so this class does nothing unless the test
        // above started the process.
        if (server.isEmpty()) QSKIP("runs only as a desk of ConcurrentBookingTest");
        const int desk = qEnvironmentVariableIntValue(kDesk);
        DataSource source;
        source.server = server;
        DMForm dm;
        dm.openDatabase(source);
        for (int n = 0; n < kBookings; ++n)
            std::printf("KEY %lld\n", static_cast<long long>(fees::book(dm, booking(desk, n))));
        std::fflush(stdout);
    }
};
TAZUVE_TEST(BookingDesk)

#include "tst_concurrent.moc"
