#include "TestApp.h"
#include "TestMain.h"

#include "data/Records.h"

#include <QTest>
#include <thread>

// Several programs on one database (two connections to the data file, or two computers on one
// server): what one writes the other reads at its next look, and neither writes over what the
// other has deleted or is writing.
class TogetherTest : public QObject {
    Q_OBJECT
private slots:
    void aRowWrittenOnOneIsReadOnTheOther() {
        TestApp t;
        DMForm other;
        other.openDatabase(t.source());
        Dataset& list = other.ADODS_bj;
        list.open();
        QCOMPARE(list.recordCount(), 0);
        const qint64 key = t.insert("班级", {{"班级名称", "大一班"}});
        // The open list shows what it read; reopened, it shows the new row.
        QCOMPARE(list.recordCount(), 0);
        list.refresh();
        QCOMPARE(list.recordCount(), 1);
        QCOMPARE(list.field("编号").toLongLong(), key);
        // And a change the other program makes comes back as well.
        list.edit();
        list.setField("班主任", "王老师");
        list.post();
        QCOMPARE(t.scalar("select [班主任] from [班级]").toString(), QStringLiteral("王老师"));
    }

    // A change or deletion of a row someone else has deleted is refused and never writes it again.
    void aRowDeletedElsewhereIsNotWrittenAgain() {
        TestApp t;
        const qint64 key = t.insert("班级", {{"班级名称", "大一班"}});
        t.insert("班级", {{"班级名称", "大二班"}});
        t.insert("工作人员操作权限", {{"操作人员", "张三"}, {"系统功能名称", "班级设置"}, {"操作权限", 0}});
        DMForm other;
        other.openDatabase(t.source());
        Dataset& list = other.ADODS_bj;
        list.open();
        Dataset& rights = other.ADOQ_czqx;
        rights.setParam("czry", "张三");
        rights.open();
        t.dm.change("delete from [班级] where [编号]=:k", {{"k", key}});
        t.dm.change("delete from [工作人员操作权限]");

        auto refused = [](const std::function<void()>& write, const QString& text) {
            try {
                write();
            } catch (const DbError& e) {
                QCOMPARE(e.message(), text);
                return;
            }
            QFAIL("written");
        };
        QVERIFY(list.locate("编号", key));
        list.edit();
        list.setField("班主任", "李老师");
        refused([&] { list.post(); }, goneMessage(false));
        list.cancel();
        refused([&] { list.remove(); }, goneMessage(true));
        refused(
            [&] {
                storeRecord(other, RecordTable("班级", {{"班级名称", "bjmc"}}), {{"bjmc", "又一个"}}, key);
            },
            goneMessage(false));
        rights.edit();
        rights.setField("操作权限", true);
        rights.post();
        refused([&] { rights.applyUpdates(); }, goneMessage(false));
        QVERIFY(!other.mainADOC.inTransaction());
        QCOMPARE(t.count("班级"), 1);
        QCOMPARE(t.count("工作人员操作权限"), 0);
        QCOMPARE(t.scalar("select [班级名称] from [班级]").toString(), QStringLiteral("大二班"));
    }

    // A write held up by another program's transaction (after the engine's wait) says the database
    // is busy and leaves nothing half-done; once the other is done it goes through.
    void aWriteWaitsForTheOtherThenIsBusy() {
        TestApp t;
        const qint64 key = t.insert("班级", {{"班级名称", "大一班"}});
        DMForm other;
        other.openDatabase(t.source());
        {
            Transaction held(other.mainADOC);
            other.change("update [班级] set [班主任]='王老师' where [编号]=:k", {{"k", key}});
            try {
                Transaction tx(t.dm.mainADOC);
                t.dm.change("update [班级] set [班主任]='李老师' where [编号]=:k", {{"k", key}});
                tx.commit();
                QFAIL("written while the other held the row");
            } catch (const DbBusyError& e) {
                QVERIFY2(e.message().contains(QStringLiteral("请稍后再试")), qPrintable(e.message()));
                // Told as what it is: another computer on a server, another program beside the file.
                QVERIFY2(e.message().contains(t.onServer() ? QStringLiteral("其它电脑")
                                                           : QStringLiteral("其它程序")),
                         qPrintable(e.message()));
            }
            QVERIFY(!t.dm.mainADOC.inTransaction());
            held.commit();
        }
        t.dm.change("update [班级] set [班主任]='李老师' where [编号]=:k", {{"k", key}});
        QCOMPARE(other.mainADOC.select("select [班主任] from [班级]").rows.value(0).value(0).toString(),
                 QStringLiteral("李老师"));
    }

    // The server went away under the program: the operator is told it cannot be reached, and the
    // next operation connects again.
    void aLostConnectionIsToldAndTheNextOperationReconnects() {
        TestApp t;
        if (!t.onServer()) QSKIP("a server's connection");
        t.insert("班级", {{"班级名称", "大一班"}});
        Dataset& list = t.dm.ADODS_bj;
        list.open();
        const qint64 pid = t.scalar("select pg_backend_pid()").toLongLong();
        DMForm other;
        other.openDatabase(t.source());
        other.mainADOC.select("select pg_terminate_backend(:p)", {{"p", pid}});
        try {
            t.dm.change("insert into [班级] ([班级名称]) values ('大二班')");
            QFAIL("written on a lost connection");
        } catch (const DbError& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("无法连接数据库服务器")), qPrintable(e.message()));
        }
        QCOMPARE(t.count("班级"), 1);
        t.dm.change("insert into [班级] ([班级名称]) values ('大二班')");
        QCOMPARE(t.count("班级"), 2);
        list.refresh();
        QCOMPARE(list.recordCount(), 2);

        // Lost inside a transaction: nothing of it stays, and the commit does not say it saved.
        Transaction tx(t.dm.mainADOC);
        t.dm.change("insert into [班级] ([班级名称]) values ('大三班')");
        other.mainADOC.select("select pg_terminate_backend(:p)",
                              {{"p", t.scalar("select pg_backend_pid()")}});
        QVERIFY_THROWS_EXCEPTION(DbError, t.dm.change("insert into [班级] ([班级名称]) values ('大四班')"));
        QVERIFY_THROWS_EXCEPTION(DbError, tx.commit());
        QCOMPARE(t.count("班级"), 2);
    }
};

TAZUVE_TEST(TogetherTest)
#include "tst_together.moc"
