#include "TestApp.h"
#include "TestMain.h"

#include "core/Money.h"
#include "core/Settings.h"
#include "data/Schema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

class DataTest : public QObject {
    Q_OBJECT
private slots:
    void newDatabaseIsEncryptedAndComplete() {
        TestApp t;
        QFile f(t.paths.dataFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.read(16).startsWith("SQLite format 3"));
        QCOMPARE(t.scalar("select count(*) from sqlite_master where type='table' and name<>'sqlite_sequence'").toInt(),
                 21);
        QCOMPARE(t.count("用户信息"), 1);
        QCOMPARE(t.count("提醒设置"), 1);
        QCOMPARE(t.count("操作权限集合表"), 18);
        QCOMPARE(t.scalar("select [操作人员] from [操作人员]").toString(), QStringLiteral("超级用户"));
        // Declared types carry money and dates.
        auto declared = [&](const QString& table, const QString& column) {
            for (const auto& row : t.dm.mainADOC.select(QStringLiteral("pragma table_info([%1])").arg(table)).rows)
                if (row.value(1).toString() == column) return row.value(2).toString();
            return QString();
        };
        QCOMPARE(declared("幼儿收退费", "合计金额"), QStringLiteral("MONEY"));
        QCOMPARE(declared("学生档案", "出生年月"), QStringLiteral("DATE"));
        QCOMPARE(declared("班级", "编号"), QStringLiteral("INTEGER"));
    }

    void refusesToOverwrite() {
        TestApp t;
        QVERIFY_THROWS_EXCEPTION(DbError, schema::createNewDatabase(t.paths.dataFile(), "x"));
    }

    void openFailures() {
        TestApp t;
        DMForm other;
        QVERIFY_THROWS_EXCEPTION(DbError, other.openDatabase(t.paths.dataFile(), "wrong key"));
        QVERIFY(!other.mainADOC.isOpen());
        QVERIFY_THROWS_EXCEPTION(DbError, other.openDatabase(t.folder() + "data/none.ktd", "k"));
        QVERIFY(!QFile::exists(t.folder() + "data/none.ktd")); // never created by opening
    }

    void filterText() {
        Filter f;
        f.addDateRange("日期", QDate(2024, 5, 1), QDate(2024, 5, 17));
        QCOMPARE(f.text(), QStringLiteral("[日期]>='2024-05-01' and [日期]<='2024-05-17'"));
        Filter g;
        g.addContains("姓名", "明").addEq("月龄", 12);
        QCOMPARE(g.text(), QStringLiteral("[姓名] like '*明*' and [月龄]=12"));
    }

    void filterMatchesLiterally() {
        TestApp t;
        for (const char* n : {"小明", "明明", "小红", "50%_*", "O'Neil"}) t.insert("学生档案", {{"姓名", QString::fromUtf8(n)}});
        Dataset& ds = t.dm.ADODS_xsda;
        ds.setFilter(Filter().addContains("姓名", "明"));
        ds.setFiltered(true);
        ds.open();
        QCOMPARE(ds.recordCount(), 2);
        for (const char* pat : {"%", "_", "*", "'"}) {
            ds.setFilter(Filter().addContains("姓名", QString::fromLatin1(pat)));
            QCOMPARE(ds.recordCount(), 1);
        }
        // The filter stays with the dataset across close and open.
        ds.setFilter(Filter().addContains("姓名", "明"));
        ds.close();
        ds.open();
        QCOMPARE(ds.recordCount(), 2);
        ds.setFiltered(false);
        QCOMPARE(ds.recordCount(), 5);
    }

    void dateRangeIncludesLastDay() {
        TestApp t;
        t.insert("幼儿收退费", {{"日期", "2024-04-30"}, {"合计金额", 100}});
        t.insert("幼儿收退费", {{"日期", "2024-05-01"}, {"合计金额", 200}});
        t.insert("幼儿收退费", {{"日期", "2024-05-17"}, {"合计金额", 300}});
        t.insert("幼儿收退费", {{"日期", "2024-05-18"}, {"合计金额", 400}});
        Dataset& ds = t.dm.ADODS_yestf;
        ds.setFilter(Filter().addDateRange("日期", QDate(2024, 5, 1), QDate(2024, 5, 17)));
        ds.setFiltered(true);
        ds.open();
        QCOMPARE(ds.recordCount(), 2);
        QCOMPARE(ds.field("日期").toDate(), QDate(2024, 5, 1));
        QCOMPARE(ds.field("合计金额").value<Money>(), Money::fromCents(200));
    }

    void editAppendRemoveWriteThrough() {
        TestApp t;
        Dataset& ds = t.dm.ADODS_bj;
        ds.open();
        ds.append();
        ds.setField("班级名称", "大一班");
        ds.setField("班主任", "王老师");
        ds.post();
        const qint64 key = ds.field("编号").toLongLong();
        QVERIFY(key > 0);
        QCOMPARE(t.scalar("select [班主任] from [班级] where [编号]=:k", {{"k", key}}).toString(), QStringLiteral("王老师"));
        ds.edit();
        ds.setField("班主任", "李老师");
        ds.post();
        QCOMPARE(t.scalar("select [班主任] from [班级]").toString(), QStringLiteral("李老师"));
        ds.remove();
        QCOMPARE(t.count("班级"), 0);
        QVERIFY(ds.isEmpty());
        // Keys are never reused.
        ds.append();
        ds.setField("班级名称", "小班");
        ds.post();
        QVERIFY(ds.field("编号").toLongLong() > key);
    }

    void moneyAndDatesRoundTrip() {
        TestApp t;
        t.dm.change("insert into [收费标准] ([标准名称],[管理费]) values (:bzmc,:glf)",
                    {{"bzmc", "甲"}, {"glf", QVariant::fromValue(*Money::parse("1234.56"))}});
        QCOMPARE(t.scalar("select [管理费]*1 from [收费标准]").toLongLong(), 123456LL);
        t.dm.ADODS_sfbz.open();
        QCOMPARE(t.dm.ADODS_sfbz.field("管理费").value<Money>().toString(), QStringLiteral("1234.56"));
        QVERIFY(t.dm.ADODS_sfbz.field("保教费").isNull());
    }

    void fieldWithoutRowIsNull() {
        TestApp t;
        Dataset& q = t.dm.ADOQ_findgzqx;
        q.setParam("czry", "张三");
        q.setParam("gnmc", "班级设置");
        q.open();
        QCOMPARE(q.recordCount(), 0);
        QVERIFY(q.field("操作权限").isNull());
        QVERIFY(q.field("no such").isNull());
    }

    void cachedUpdatesWriteTogether() {
        TestApp t;
        for (const auto& e : schema::rightsCatalogue())
            t.insert("工作人员操作权限", {{"操作人员", "张三"}, {"系统功能类别", e.category}, {"系统功能名称", e.function}, {"操作权限", false}});
        Dataset& q = t.dm.ADOQ_czqx;
        q.setParam("czry", "张三");
        q.open();
        QCOMPARE(q.recordCount(), 18);
        for (q.first(); !q.eof(); q.next()) {
            q.edit();
            q.setField("操作权限", true);
            q.post();
        }
        QCOMPARE(t.scalar("select count(*) from [工作人员操作权限] where [操作权限]=1").toInt(), 0);
        q.applyUpdates();
        QCOMPARE(t.scalar("select count(*) from [工作人员操作权限] where [操作权限]=1").toInt(), 18);
    }

    void transactionRollsBack() {
        TestApp t;
        {
            Transaction tr(t.dm.mainADOC);
            t.insert("班级", {{"班级名称", "x"}});
        }
        QCOMPARE(t.count("班级"), 0);
        QVERIFY_THROWS_EXCEPTION(DbError, t.dm.change("insert into [没有这个表] values (1)"));
    }

    void bulkUpdateIsFast() {
        TestApp t;
        {
            Transaction tr(t.dm.mainADOC);
            Statement st = t.dm.mainADOC.prepare("insert into [学生档案] ([姓名],[出生年月]) values (:xm,:csny)");
            for (int i = 0; i < 10000; ++i) {
                st.bind("xm", QStringLiteral("儿童%1").arg(i));
                st.bind("csny", QDate(2020, 1, 1).addDays(i % 1000));
                st.execute();
            }
            tr.commit();
        }
        QElapsedTimer timer;
        timer.start();
        Dataset& ds = t.dm.ADODS_xsda;
        ds.open();
        QCOMPARE(ds.recordCount(), 10000);
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    }
};

TAZUVE_TEST(DataTest)
#include "tst_data.moc"
