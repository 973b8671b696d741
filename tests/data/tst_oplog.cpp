#include "LogRows.h"
#include "TestApp.h"
#include "TestMain.h"

#include "core/Money.h"
#include "core/Settings.h"
#include "data/Catalogue.h"
#include "data/ClosedMonths.h"
#include "data/OpLog.h"
#include "data/OpLogText.h"
#include "data/Schema.h"

#include <QCryptographicHash>
#include <QTest>
#include <thread>

// The operations log's chain: what is hashed, how rows are appended, and what the check finds.
class OpLogTest : public QObject {
    Q_OBJECT

    static void append(TestApp& t, const QString& content) {
        oplog::append(t.dm, "幼儿收退费", "增加", content);
    }
    static oplog::Verdict verify(TestApp& t) { return oplog::verify(t.dm.mainADOC); }

private slots:
    // The documented form, rebuilt here byte by byte: the previous check, then the number and the
    // fields, each UTF-8 after its length as four bytes, most significant first.
    void checkIsTheDocumentedSha256() {
        oplog::Row r{12, "2024-05-17 09:30:00", "王老师", "幼儿收退费", "增加", "小明 大班 合计 1000.00", {}};
        const QString previous = QString(64, QLatin1Char('a'));
        QByteArray expected;
        for (const QString& f :
             {previous, QStringLiteral("12"), r.time, r.operatorName, r.function, r.action, r.content}) {
            const QByteArray u = f.toUtf8();
            const quint32 n = quint32(u.size());
            expected.append(char(n >> 24)).append(char(n >> 16 & 0xff)).append(char(n >> 8 & 0xff));
            expected.append(char(n & 0xff)).append(u);
        }
        QCOMPARE(oplog::serialise(previous, r), expected);
        QCOMPARE(oplog::checkOf(previous, r),
                 QString::fromLatin1(QCryptographicHash::hash(expected, QCryptographicHash::Sha256).toHex()));
        // The lengths keep the fields apart: text moved from one field to the next is another row.
        oplog::Row moved = r;
        moved.function = "幼儿收";
        moved.action = "退费增加";
        QVERIFY(oplog::checkOf(previous, moved) != oplog::checkOf(previous, r));
        QVERIFY(oplog::checkOf(QString(), r) != oplog::checkOf(previous, r));
    }

    void appendedRowsChainAndNumberOnWithoutGaps() {
        TestApp t;
        t.dm.logSigner.operatorName = "王老师";
        QCOMPARE(verify(t).whole(), true);
        QCOMPARE(verify(t).rows, 0);
        for (int i = 1; i <= 3; ++i)
            append(t, QStringLiteral("第%1笔").arg(i));
        {
            // A row whose change is rolled back goes with it.
            Transaction tr(t.dm.mainADOC);
            append(t, "不算");
        }
        append(t, "第4笔");
        const QueryResult rows = t.dm.mainADOC.select(
            "select [编号],[时间],[操作人员],[内容],[校验] from [操作日志] order by [编号]");
        QCOMPARE(rows.rows.size(), 4);
        QString previous;
        for (int i = 0; i < 4; ++i) {
            const auto& row = rows.rows[i];
            QCOMPARE(row[0].toLongLong(), i + 1);
            QCOMPARE(row[1].toString(), QStringLiteral("2024-05-17 09:30:00"));
            QCOMPARE(row[2].toString(), QStringLiteral("王老师"));
            QCOMPARE(row[3].toString(), QStringLiteral("第%1笔").arg(i + 1));
            const oplog::Row r{
                i + 1, row[1].toString(), row[2].toString(), "幼儿收退费", "增加", row[3].toString(), {}};
            QCOMPARE(row[4].toString(), oplog::checkOf(previous, r));
            previous = row[4].toString();
        }
        const oplog::Verdict v = verify(t);
        QVERIFY(v.whole());
        QCOMPARE(v.text(), QStringLiteral("完整"));
        QCOMPARE(v.rows, 4);
        QCOMPARE(v.lastNumber, 4);
        QCOMPARE(v.lastCheck, previous);
        QCOMPARE(t.scalar("select [编号] from [操作日志末条]").toLongLong(), 4);
    }

    // What someone with the database key and the engine's shell might do, and what the check says.
    void tamperingIsFound_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("found");
        QTest::newRow("content changed") << "update [操作日志] set [内容]='第2笔 合计 1.00' where [编号]=2"
                                         << "第 2 条记录不符";
        QTest::newRow("operator changed") << "update [操作日志] set [操作人员]='李老师' where [编号]=1"
                                          << "第 1 条记录不符";
        QTest::newRow("check changed") << "update [操作日志] set [校验]='00' where [编号]=3"
                                       << "第 3 条记录不符";
        QTest::newRow("renumbered") << "update [操作日志] set [编号]=30 where [编号]=3"
                                    << "第 3 条记录缺失";
        QTest::newRow("row removed") << "delete from [操作日志] where [编号]=2"
                                     << "第 2 条记录缺失";
        QTest::newRow("first removed") << "delete from [操作日志] where [编号]=1"
                                       << "第 1 条记录缺失";
        QTest::newRow("last removed") << "delete from [操作日志] where [编号]=4"
                                      << "第 4 条记录缺失";
        QTest::newRow("row put in") << "insert into [操作日志] values (5, '2024-05-17 10:00:00', '王老师', "
                                       "'幼儿收退费', '删除', '假的', 'ab')"
                                    << "第 5 条记录不符";
        QTest::newRow("row put in before") << "insert into [操作日志] values (0, '2024-05-17 08:00:00', "
                                              "'王老师', '幼儿收退费', '删除', '假的', 'ab')"
                                           << "第 0 条记录不符";
        QTest::newRow("last row mark removed") << "delete from [操作日志末条]"
                                               << "末条记录标记缺失";
        QTest::newRow("last row mark moved") << "update [操作日志末条] set [校验]='00'"
                                             << "第 4 条记录不符";
    }
    void tamperingIsFound() {
        QFETCH(QString, sql);
        QFETCH(QString, found);
        TestApp t;
        for (int i = 1; i <= 4; ++i)
            append(t, QStringLiteral("第%1笔").arg(i));
        t.dm.mainADOC.exec(sql);
        const oplog::Verdict v = verify(t);
        QVERIFY(!v.whole());
        QCOMPARE(v.text(), found);
    }

    // A row put in behind the program's back never blocks the next booking; the chain stays
    // broken where it was broken.
    void appendingGoesOnAfterTampering() {
        TestApp t;
        append(t, "一");
        t.dm.mainADOC.exec("insert into [操作日志] values (2, '', '', '', '', '假的', 'ab')");
        QCOMPARE(oplog::append(t.dm, "幼儿收退费", "增加", "二"), 3);
        QCOMPARE(verify(t).text(), QStringLiteral("第 2 条记录不符"));
        t.dm.mainADOC.exec("delete from [操作日志末条]");
        QCOMPARE(oplog::append(t.dm, "幼儿收退费", "增加", "三"), 4);
        QCOMPARE(verify(t).text(), QStringLiteral("第 2 条记录不符"));
    }

    // Two connections appending at once (two computers on one file or one server) never chain onto
    // the same row.
    void concurrentWritersKeepOneChain() {
        TestApp t;
        // Each computer's connection, opened before they start.
        Database dbs[2];
        for (Database& db : dbs) {
            db.setSource(t.dm.mainADOC.source());
            db.open();
        }
        QString failures[2];
        auto writer = [](Database* db, const QString& who, QString* failure) {
            try {
                for (int i = 0; i < 100; ++i)
                    oplog::append(*db, who, QDateTime(QDate(2024, 5, 17), QTime(9, 0)),
                                  {"幼儿收退费", "增加", "x"});
            } catch (const DbError& e) {
                *failure = e.message();
            }
        };
        std::thread a(writer, &dbs[0], QStringLiteral("甲"), &failures[0]);
        std::thread b(writer, &dbs[1], QStringLiteral("乙"), &failures[1]);
        a.join();
        b.join();
        QCOMPARE(failures[0], QString());
        QCOMPARE(failures[1], QString());
        const oplog::Verdict v = verify(t);
        QVERIFY2(v.whole(), qPrintable(v.text()));
        QCOMPARE(v.rows, 200);
    }

    // A row as the log names it, and a change as the fields that changed, the values as printed.
    void rowsAreNamedAsPrinted() {
        TestApp t;
        const qint64 key =
            t.insert("幼儿收退费", {{"日期", QDate(2026, 12, 21)},
                                    {"合计金额", QVariant::fromValue(Money::fromCents(100000))},
                                    {"班级名称", "大班"},
                                    {"学生姓名", "小明"},
                                    {"保教费", QVariant::fromValue(Money::fromCents(120000))},
                                    {"退费", QVariant::fromValue(Money::fromCents(20000))}});
        const oplog::RowValues before = oplog::readRow(t.dm.mainADOC, "幼儿收退费", key);
        QCOMPARE(oplog::functionOf("幼儿收退费"), QStringLiteral("幼儿收退费"));
        QCOMPARE(oplog::describe("幼儿收退费", before),
                 QStringLiteral("小明 大班 2026-12-21 合计 1000.00 退费 200.00"));
        t.dm.mainADOC.exec(
            "update [幼儿收退费] set [保教费]=:b, [合计金额]=:h, [备注]='补交' where [编号]=:k",
            {{"b", QVariant::fromValue(Money::fromCents(130000))},
             {"h", QVariant::fromValue(Money::fromCents(110000))},
             {"k", key}});
        const oplog::RowValues after = oplog::readRow(t.dm.mainADOC, "幼儿收退费", key);
        QCOMPARE(oplog::describeChange("幼儿收退费", before, after),
                 QStringLiteral("小明 大班 2026-12-21 合计 1100.00 退费 200.00：合计金额 1000.00→1100.00，"
                                "保教费 1200.00→1300.00，备注 （空）→补交"));
        QCOMPARE(oplog::describeChange("幼儿收退费", after, after),
                 QStringLiteral("小明 大班 2026-12-21 合计 1100.00 退费 200.00：未改动"));
        QVERIFY(oplog::readRow(t.dm.mainADOC, "幼儿收退费", key + 1).isEmpty());
        // A standard says what it is; a table the store path does not log has no function.
        const qint64 standard = t.insert("收费标准", {{"标准名称", "大班标准"}});
        QCOMPARE(oplog::describe("收费标准", oplog::readRow(t.dm.mainADOC, "收费标准", standard)),
                 QStringLiteral("收费标准 大班标准"));
        QCOMPARE(oplog::functionOf("收费标准"), QStringLiteral("班级设置"));
        QCOMPARE(oplog::functionOf("提醒设置"), QString());
    }

    // A file made before the log gets it, with the new right withdrawn from every operator.
    void olderFileGetsTheLogAndItsRight() {
        TestApp t;
        t.insert("操作人员", {{"操作人员", "王老师"}, {"操作密码", ""}});
        t.insert("工作人员操作权限", {{"操作人员", "王老师"},
                                      {"系统功能类别", "系统维护"},
                                      {"系统功能名称", "数据备份"},
                                      {"操作权限", true}});
        t.makeEarlierVersion();
        QVERIFY(!t.hasTable("操作日志"));
        QVERIFY(oplog::verify(t.dm.mainADOC).whole());
        t.dm.closeDatabase();

        t.dm.openDatabase(t.source());
        QCOMPARE(t.scalar("select count(*) from [操作权限集合表] where [系统功能名称]='操作日志'").toInt(),
                 1);
        QCOMPARE(t.scalar("select count(*) from [操作权限集合表]").toInt(), catalogue::functions().size());
        QCOMPARE(t.scalar("select [操作权限] from [工作人员操作权限] where [操作人员]='王老师' and "
                          "[系统功能名称]='操作日志'")
                     .toBool(),
                 false);
        QCOMPARE(t.scalar("select count(*) from [工作人员操作权限] where [操作人员]='超级用户'").toInt(), 0);
        append(t, "一");
        QVERIFY(verify(t).whole());
        QCOMPARE(verify(t).rows, 1);

        // Opened again, nothing is added twice.
        t.dm.closeDatabase();
        t.dm.openDatabase(t.source());
        QCOMPARE(t.scalar("select count(*) from [工作人员操作权限] where [系统功能名称]='操作日志'").toInt(),
                 1);
        QCOMPARE(t.scalar("select count(*) from [操作日志末条]").toInt(), 1);
    }

    // The time index an earlier version kept on the log goes when the file is opened: every
    // booking would write it; the rows and their chain stay as they were.
    void earlierTimeIndexIsDropped() {
        TestApp t;
        if (t.onServer()) QSKIP("the file's own catalogue");
        append(t, "一");
        t.dm.mainADOC.exec("CREATE INDEX [ix_操作日志_时间] ON [操作日志]([时间])");
        auto indexes = [&t] {
            return t.scalar("select count(*) from sqlite_master where type='index' and tbl_name='操作日志'")
                .toInt();
        };
        QCOMPARE(indexes(), 1);
        t.dm.closeDatabase();
        t.dm.openDatabase(t.source());
        QCOMPARE(indexes(), 0);
        append(t, "二");
        QVERIFY(verify(t).whole());
        QCOMPARE(verify(t).rows, 2);
    }

    // A month closed, and opened again, stands in the log with its month, in the transaction of
    // the close or the reopening.
    void monthCloseIsLogged() {
        TestApp t;
        closedmonths::close(t.dm.mainADOC, QDate(2024, 4, 1), t.clock.today(), "超级用户", t.clock.now());
        QCOMPARE(wholeLogRows(t.dm.mainADOC), (QList<QStringList>{{"超级用户", "月结", "月结", "2024-04"}}));
        closedmonths::reopenLast(t.dm.mainADOC, "王老师", t.clock.now());
        QCOMPARE(wholeLogRows(t.dm.mainADOC),
                 (QList<QStringList>{{"超级用户", "月结", "月结", "2024-04"},
                                     {"王老师", "月结", "取消月结", "2024-04"}}));
        QCOMPARE(oplog::verify(t.dm.mainADOC).fault, oplog::Verdict::Fault::None);
    }
};

TAZUVE_TEST(OpLogTest)
#include "tst_oplog.moc"
