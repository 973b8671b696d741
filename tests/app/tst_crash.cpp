#include "TestApp.h"
#include "TestMain.h"

#include "accounts/Fees.h"
#include "app/MonthAges.h"
#include "core/Settings.h"
#include "data/BookItems.h"
#include "data/OpLog.h"
#include "registers/BatchOperations.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What a child process does until it is killed: fee bookings, each told to the parent once it is
// written, between class changes, batch deletes and month ages over the whole register.
[[noreturn]] void work(const QString& file, int fd, int round) {
    DMForm dm;
    dm.openDatabase(file, Settings::defaultDatabasePassword());
    const QList<Money> items(bookitems::feeItems().size(), Money::fromCents(12345));
    for (int i = 0;; ++i) {
        Booking b;
        b.date = QDate(2024, 5, 1).addDays(i % 28);
        b.className = QStringLiteral("小班");
        b.name = QStringLiteral("孩子%1-%2").arg(round).arg(i);
        b.items = items;
        b.takenOff = Money::fromCents(i);
        const qint64 key = fees::book(dm, b);
        const QByteArray said = QByteArray::number(key) + '\n';
        if (::write(fd, said.constData(), size_t(said.size())) < 0) ::_exit(3);
        switch (i % 4) {
        case 0:
            batch::changeClass(dm, i % 8 ? QStringLiteral("小班") : QStringLiteral("大班"),
                               i % 8 ? QStringLiteral("大班") : QStringLiteral("小班"));
            break;
        case 1:
            updateMonthAges(dm, QDate(2024, 5, 17).addDays(i));
            break;
        case 2: {
            dm.change(
                QStringLiteral(
                    "insert into [学生档案] ([姓名],[民族],[出生年月],[班级名称]) values (:xm,:mz,:cs,:bj)"),
                {{"xm", QStringLiteral("插班%1").arg(i)},
                 {"mz", QStringLiteral("满族")},
                 {"cs", QDate(2020, 1, 1).addDays(i)},
                 {"bj", QStringLiteral("中班")}});
            break;
        }
        default: {
            batch::DeleteChoice c;
            c.byNationality = true;
            c.nationality = QStringLiteral("满族");
            batch::deleteChildren(dm, c);
        }
        }
    }
}

} // namespace

class CrashTest : public QObject {
    Q_OBJECT
private slots:
    // The program killed at any moment of its writing: the file stays sound, every booking it
    // reported as saved is there with its row in the operations log, and the log's chain is whole.
    void killedAtRandomPointsLosesNothingSaved() {
        TestApp t;
        for (int i = 0; i < 300; ++i)
            t.insert("学生档案", {{"姓名", QStringLiteral("儿童%1").arg(i)},
                                  {"出生年月", QDate(2019, 1, 1).addDays(i)},
                                  {"班级名称", i % 2 ? QStringLiteral("小班") : QStringLiteral("大班")},
                                  {"民族", i % 10 ? QStringLiteral("汉族") : QStringLiteral("满族")}});
        const QString file = t.paths.dataFile();
        t.dm.closeDatabase();
        QSet<qint64> reported;
        QRandomGenerator random(20241221);
        const int kills = 60;
        for (int round = 0; round < kills; ++round) {
            int fds[2];
            QVERIFY(::pipe(fds) == 0);
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                work(file, fds[1], round);
            }
            ::close(fds[1]);
            // The kill falls at a random point after the first booking is through (opening the
            // file takes a while on a busy machine, and a kill before any writing shows nothing).
            QByteArray said;
            char buf[4096];
            ssize_t n;
            while (!said.contains('\n') && (n = ::read(fds[0], buf, sizeof buf)) > 0)
                said.append(buf, n);
            QTest::qSleep(int(random.bounded(0, 40)));
            ::kill(pid, SIGKILL);
            int status = 0;
            ::waitpid(pid, &status, 0);
            QVERIFY(WIFSIGNALED(status));
            while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
                said.append(buf, n);
            ::close(fds[0]);
            // Only whole lines were told: a line cut by the kill is not a report.
            const QList<QByteArray> lines = said.split('\n');
            for (qsizetype i = 0; i + 1 < lines.size(); ++i)
                reported.insert(lines[i].toLongLong());

            DMForm dm;
            dm.openDatabase(file, Settings::defaultDatabasePassword());
            QCOMPARE(dm.mainADOC.select("pragma integrity_check").rows.value(0).value(0).toString(),
                     QStringLiteral("ok"));
            QSet<qint64> present;
            for (const auto& row : dm.mainADOC.select("select [编号] from [幼儿收退费]").rows)
                present.insert(row.value(0).toLongLong());
            QVERIFY2(present.contains(reported),
                     qPrintable(QStringLiteral("round %1: %2 reported, %3 present")
                                    .arg(round)
                                    .arg(reported.size())
                                    .arg(present.size())));
            // The amounts of every booking add up as they were written.
            QCOMPARE(
                dm.mainADOC.select("select count(*) from [幼儿收退费] where [合计金额]<>[管理费]*10-[退费]")
                    .rows.value(0)
                    .value(0)
                    .toLongLong(),
                0LL);
            const oplog::Verdict verdict = oplog::verify(dm.mainADOC);
            QVERIFY2(verdict.whole(),
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(verdict.text())));
            // Each child's name is its booking's own, and the log's row begins with it.
            QSet<QString> logged;
            for (const auto& row : dm.mainADOC
                                       .select("select [内容] from [操作日志] where [功能]='幼儿收退费' and "
                                               "[动作]='增加'")
                                       .rows)
                logged.insert(row.value(0).toString().section(QLatin1Char(' '), 0, 0));
            for (const auto& row : dm.mainADOC.select("select [编号],[学生姓名] from [幼儿收退费]").rows)
                if (reported.contains(row.value(0).toLongLong()))
                    QVERIFY2(logged.contains(row.value(1).toString()),
                             qPrintable(QStringLiteral("round %1: booking %2 of %3 not in the log")
                                            .arg(round)
                                            .arg(row.value(0).toLongLong())
                                            .arg(row.value(1).toString())));
        }
        QVERIFY2(reported.size() >= kills, qPrintable(QString::number(reported.size())));
        qInfo("%d kills, %lld bookings reported saved, every one of them found", kills,
              qlonglong(reported.size()));
    }
};

TAZUVE_TEST(CrashTest)
#include "tst_crash.moc"
