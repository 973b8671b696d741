#include "TestApp.h"
#include "TestMain.h"

#include "core/Money.h"
#include "core/Settings.h"
#include "data/Catalogue.h"
#include "data/Schema.h"
#include "data/ValueText.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

class DataTest : public QObject {
    Q_OBJECT
private slots:
    void newDatabaseIsEncryptedAndComplete() {
        TestApp t;
        if (!t.onServer()) {
            QFile f(t.paths.dataFile());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(!f.read(16).startsWith("SQLite format 3"));
            QCOMPARE(
                t.scalar("select count(*) from sqlite_master where type='table' and name<>'sqlite_sequence'")
                    .toInt(),
                schema::tableNames().size());
        } else {
            // Nothing of it is in a file: the server holds it all.
            QVERIFY(!QFile::exists(t.paths.dataFile()));
        }
        for (const QString& table : schema::tableNames())
            QVERIFY2(t.count(table) >= 0, qPrintable(table));
        QCOMPARE(t.count("用户信息"), 1);
        QCOMPARE(t.count("提醒设置"), 1);
        QCOMPARE(t.count("操作权限集合表"), catalogue::functions().size());
        QCOMPARE(t.scalar("select [操作人员] from [操作人员]").toString(), QStringLiteral("超级用户"));
        // Declared types carry money, dates and yes/no.
        Database& db = t.dm.mainADOC;
        QCOMPARE(db.columnType("幼儿收退费", "合计金额"), FieldType::Money);
        QCOMPARE(db.columnType("学生档案", "出生年月"), FieldType::Date);
        QCOMPARE(db.columnType("班级", "编号"), FieldType::Integer);
        QCOMPARE(db.columnType("提醒设置", "每日提醒"), FieldType::Boolean);
        QCOMPARE(db.columnType("班级", "班级名称"), FieldType::Text);
        QCOMPARE(db.columnType("班级", "没有这一列"), FieldType::Unknown);
    }

    // A file of the first release gets the later tables and rights at its next opening: the
    // right unticked for every operator (the super user has no rows), in the rights window's
    // category; a current file is left as it is.
    void anEarlierFileIsBroughtUpToDate() {
        TestApp t;
        for (const char* op : {"张三", "李四"}) {
            t.insert("操作人员", {{"操作人员", op}, {"操作密码", "x"}});
            for (const auto& e : catalogue::functions())
                t.insert("工作人员操作权限", {{"操作人员", op},
                                              {"系统功能类别", e.category},
                                              {"系统功能名称", e.name},
                                              {"操作权限", true}});
        }
        t.makeEarlierVersion();
        QVERIFY(!t.hasTable("幼儿考勤"));
        const int rights = int(catalogue::functions().size());
        // Without 幼儿考勤, 月结 and 操作日志.
        QCOMPARE(t.count("操作权限集合表"), rights - 3);
        t.dm.closeDatabase();

        t.dm.openDatabase(t.source());
        for (const QString& table : schema::tableNames())
            QVERIFY2(t.hasTable(table), qPrintable(table));
        QCOMPARE(t.count("操作权限集合表"), rights);
        QCOMPARE(t.scalar("select [系统功能类别] from [操作权限集合表] where [系统功能名称]='幼儿考勤'")
                     .toString(),
                 QStringLiteral("日常操作"));
        const auto rows =
            t.dm.mainADOC
                .select("select [操作人员],[系统功能类别],[操作权限] from [工作人员操作权限] where "
                        "[系统功能名称]='幼儿考勤' order by [操作人员]")
                .rows;
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0], (QList<QVariant>{"张三", "日常操作", false}));
        QCOMPARE(rows[1], (QList<QVariant>{"李四", "日常操作", false}));
        QCOMPARE(t.count("工作人员操作权限"), 2 * rights);

        // Again: nothing changes.
        t.dm.closeDatabase();
        t.dm.openDatabase(t.source());
        QCOMPARE(t.count("操作权限集合表"), rights);
        QCOMPARE(t.count("工作人员操作权限"), 2 * rights);
    }

    void refusesToOverwrite() {
        TestApp t;
        if (t.onServer())
            QVERIFY_THROWS_EXCEPTION(DbError, schema::setUpServer(t.source()));
        else
            QVERIFY_THROWS_EXCEPTION(DbError, schema::createNewDatabase(t.paths.dataFile(), "x"));
        QCOMPARE(t.count("操作人员"), 1);
    }

    void openFailures() {
        TestApp t;
        SKIP_ON_SERVER(t);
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
        for (const char* n : {"小明", "明明", "小红", "50%_*", "O'Neil"})
            t.insert("学生档案", {{"姓名", QString::fromUtf8(n)}});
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

    // A search works the visible rows out once: one change for the grid, whatever was in force.
    void filterAppliedAtOnce() {
        TestApp t;
        for (const char* n : {"小明", "明明", "小红"})
            t.insert("学生档案", {{"姓名", QString::fromUtf8(n)}, {"月龄", 40}});
        Dataset& ds = t.dm.ADODS_xsda;
        ds.open();
        ds.applyFilter(Filter().addContains("姓名", "红"), true);
        QSignalSpy changes(&ds, &Dataset::rowsChanged);
        ds.applyFilter(Filter().addContains("姓名", "明").addEq("月龄", 40), true);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(ds.recordCount(), 2);
        QCOMPARE(ds.recNo(), 0);
        // A condition on a column the rows lack lets nothing through.
        ds.applyFilter(Filter().addEq("没有这一列", 1), true);
        QCOMPARE(ds.recordCount(), 0);
        ds.applyFilter(Filter().addEq("没有这一列", 1), false);
        QCOMPARE(ds.recordCount(), 3);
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
        QCOMPARE(ds.field("合计金额").value<Money>(), Money::fromCents(20000));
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
        QCOMPARE(t.scalar("select [班主任] from [班级] where [编号]=:k", {{"k", key}}).toString(),
                 QStringLiteral("王老师"));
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

    // Whatever is bound for a money or date column is stored in the column's one form, or refused.
    void valuesTakeTheirColumnsForm_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("bound");
        QTest::addColumn<QVariant>("stored"); // invalid: refused

        const QVariant refused;
        QTest::newRow("money int is yuan") << "合计金额" << QVariant(100) << QVariant(10000LL);
        QTest::newRow("money double") << "合计金额" << QVariant(12.5) << QVariant(1250LL);
        QTest::newRow("money double sum") << "合计金额" << QVariant(0.1 + 0.2) << QVariant(30LL);
        QTest::newRow("money text") << "合计金额" << QVariant("1,234.05") << QVariant(123405LL);
        QTest::newRow("money Money") << "合计金额" << QVariant::fromValue(Money::fromCents(-5))
                                     << QVariant(-5LL);
        QTest::newRow("money null") << "合计金额" << QVariant() << QVariant("NULL");
        QTest::newRow("money empty text") << "合计金额" << QVariant("  ") << QVariant("NULL");
        QTest::newRow("money bad text") << "合计金额" << QVariant("12元") << refused;
        QTest::newRow("money three decimals") << "合计金额" << QVariant(12.345) << refused;
        QTest::newRow("money bool") << "合计金额" << QVariant(true) << refused;
        QTest::newRow("date text unpadded") << "日期" << QVariant("2024-5-1") << QVariant("2024-05-01");
        QTest::newRow("date QDate") << "日期" << QVariant(QDate(2024, 12, 31)) << QVariant("2024-12-31");
        QTest::newRow("date null") << "日期" << QVariant() << QVariant("NULL");
        QTest::newRow("date no such day") << "日期" << QVariant("2024-02-30") << refused;
        QTest::newRow("date words") << "日期" << QVariant("昨天") << refused;
        QTest::newRow("date number") << "日期" << QVariant(20240501) << refused;
        QTest::newRow("text untouched") << "备注" << QVariant("2024-5-1") << QVariant("2024-5-1");
    }
    void valuesTakeTheirColumnsForm() {
        QFETCH(QString, column);
        QFETCH(QVariant, bound);
        QFETCH(QVariant, stored);
        TestApp t;
        const QString insert = QStringLiteral("insert into [幼儿收退费] ([%1]) values (:v)").arg(column);
        if (!stored.isValid()) {
            try {
                t.dm.change(insert, {{"v", bound}});
                QFAIL("accepted");
            } catch (const DbError& e) {
                QVERIFY2(e.message().contains(QLatin1Char('[') + column + QLatin1Char(']')),
                         qPrintable(e.message()));
            }
            QCOMPARE(t.count("幼儿收退费"), 0);
            return;
        }
        t.dm.change(insert, {{"v", bound}});
        // The stored form as text, whatever the engine.
        const QString raw =
            QStringLiteral("select coalesce(cast([%1] as text),'NULL') from [幼儿收退费]").arg(column);
        QCOMPARE(t.scalar(raw).toString(), stored.toString());
        // The same conversion holds for updates and for comparisons.
        t.dm.change(QStringLiteral("update [幼儿收退费] set [%1]=:v where [%1] is not null").arg(column),
                    {{"v", bound}});
        QCOMPARE(t.scalar(raw).toString(), stored.toString());
        if (stored != QVariant("NULL"))
            QCOMPARE(t.scalar(QStringLiteral("select count(*) from [幼儿收退费] where [%1]=:v").arg(column),
                              {{"v", bound}})
                         .toInt(),
                     1);
    }

    // A value bound under a name the statement lacks, or a parameter left without a value, is
    // refused with the parameter's name, and nothing is written.
    void noParameterIsSilentlyLost_data() {
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<QString>("named");
        QTest::newRow("misspelt name") << QVariantMap{{"xm", "小明"}, {"bzz", "x"}} << ":bzz";
        QTest::newRow("left unbound") << QVariantMap{{"xm", "小明"}} << ":bz";
        QTest::newRow("both") << QVariantMap{{"x", "小明"}} << ":x";
    }
    void noParameterIsSilentlyLost() {
        QFETCH(QVariantMap, params);
        QFETCH(QString, named);
        TestApp t;
        try {
            t.dm.change("insert into [学生档案] ([姓名],[备注]) values (:xm,:bz)", params);
            QFAIL("accepted");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(named), qPrintable(e.message()));
        }
        QCOMPARE(t.count("学生档案"), 0);
    }

    // The engine keeps compiled statements for their next run: a statement still stepping while
    // the same text runs again, a kept statement's values never carried into the next run, and a
    // statement outliving its connection.
    void keptStatementsStayApart() {
        TestApp t;
        Database& db = t.dm.mainADOC;
        const QString insert = "insert into [学生档案] ([姓名],[备注]) values (:xm,:bz)";
        for (const char* name : {"甲", "乙", "丙"})
            db.exec(insert, {{"xm", QString::fromUtf8(name)}, {"bz", "第一批"}});
        const QString byName = "select [姓名] from [学生档案] order by [姓名]";
        Statement outer = db.prepare(byName);
        QVERIFY(outer.step());
        const QVariant first = outer.column(0);
        QCOMPARE(db.select(byName).rows.size(), 3); // the same text while outer is in use
        QVERIFY(outer.step());
        QVERIFY(outer.step());
        QVERIFY(!outer.step());
        QCOMPARE(db.select(byName).rows.value(0).value(0), first);
        // A value given to the last run is not there for the next one.
        QVERIFY_THROWS_EXCEPTION(DbError, db.exec(insert, {{"xm", "丁"}}));
        db.exec("insert into [学生档案] ([姓名]) values (:xm)", {{"xm", "戊"}});
        QCOMPARE(t.scalar("select [备注] from [学生档案] where [姓名]='戊'"), QVariant());
        // A column added after a statement was kept is read by its next run.
        db.exec("alter table [学生档案] add column [试用] TEXT");
        QCOMPARE(db.select("select * from [学生档案] where [姓名]='戊'").columns.last(),
                 QStringLiteral("试用"));
        Statement late = db.prepare(byName);
        QVERIFY(late.step());
        db.close();
        QVERIFY(!db.isOpen());
    }

    // A prepared statement keeps its values from one run to the next until it is reset; a
    // parameter named twice takes one value.
    void boundValuesStayUntilReset() {
        TestApp t;
        Statement st =
            t.dm.mainADOC.prepare("insert into [学生档案] ([姓名],[备注],[家庭住址]) values (:xm,:bz,:bz)");
        st.bind("bz", "同一个");
        for (const char* name : {"甲", "乙"}) {
            st.bind("xm", QString::fromUtf8(name));
            QCOMPARE(st.execute(), 1);
        }
        st.reset();
        st.bind("xm", "丙");
        QVERIFY_THROWS_EXCEPTION(DbError, st.execute());
        QCOMPARE(
            t.scalar("select count(*) from [学生档案] where [备注]='同一个' and [家庭住址]='同一个'").toInt(),
            2);
        QCOMPARE(t.count("学生档案"), 2);
    }

    // Sums, negations and copies of money stay exact amounts; counts stay counts.
    void expressionsOverMoneyAreMoney() {
        TestApp t;
        for (const char* m : {"12.30", "0.05", "1000.00"})
            t.dm.change("insert into [幼儿收退费] ([日期],[合计金额],[退费]) values (:rq,:hjje,:tf)",
                        {{"rq", "2024-05-01"}, {"hjje", m}, {"tf", "1.00"}});
        auto money = [&](const char* sql, const QVariantMap& params = {}) {
            const QVariant v = t.scalar(QString::fromUtf8(sql), params);
            return v.typeId() == qMetaTypeId<Money>() ? v.value<Money>().toString()
                                                      : QStringLiteral("not money");
        };
        QCOMPARE(money("select sum([合计金额]) from [幼儿收退费]"), QStringLiteral("1012.35"));
        QCOMPARE(money("select total([合计金额]) as [s] from [幼儿收退费]"), QStringLiteral("1012.35"));
        QCOMPARE(money("select -[合计金额] from [幼儿收退费] where [合计金额]=:m", {{"m", "0.05"}}),
                 QStringLiteral("-0.05"));
        QCOMPARE(money("select coalesce(sum([合计金额]-[退费]),0) from [幼儿收退费]"),
                 QStringLiteral("1009.35"));
        QCOMPARE(money("select max(a.[合计金额]) from [幼儿收退费] a"), QStringLiteral("1000.00"));
        QCOMPARE(
            money("select case when [合计金额]>100 then [合计金额] else -[合计金额] end from [幼儿收退费] "
                  "order by [合计金额] desc"),
            QStringLiteral("1000.00"));
        QCOMPARE(t.scalar("select count([合计金额]) from [幼儿收退费]"), QVariant(3LL));
        QCOMPARE(money("select [合计金额]||'元' from [幼儿收退费]"), QStringLiteral("not money"));

        // insert … select copies cents as they are, with the sign the statement gives.
        t.dm.change("insert into [收支日记帐] ([日期],[金额],[备注]) select [日期],-[合计金额],'x' from "
                    "[幼儿收退费]");
        QCOMPARE(money("select sum([金额]) from [收支日记帐]"), QStringLiteral("-1012.35"));
        QCOMPARE(t.scalar("select min([金额])*1 from [收支日记帐]"), QVariant(-100000LL));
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
        for (const auto& e : catalogue::functions())
            t.insert("工作人员操作权限", {{"操作人员", "张三"},
                                          {"系统功能类别", e.category},
                                          {"系统功能名称", e.name},
                                          {"操作权限", false}});
        Dataset& q = t.dm.ADOQ_czqx;
        q.setParam("czry", "张三");
        q.open();
        const int rights = int(catalogue::functions().size());
        QCOMPARE(q.recordCount(), rights);
        for (q.first(); !q.eof(); q.next()) {
            q.edit();
            q.setField("操作权限", true);
            q.post();
        }
        QCOMPARE(t.scalar("select count(*) from [工作人员操作权限] where [操作权限]=1").toInt(), 0);
        q.applyUpdates();
        QCOMPARE(t.scalar("select count(*) from [工作人员操作权限] where [操作权限]=1").toInt(), rights);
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

    void tenThousandRowsOpenWithTheirTypes() {
        TestApp t;
        {
            Transaction tr(t.dm.mainADOC);
            Statement st =
                t.dm.mainADOC.prepare("insert into [学生档案] ([姓名],[出生年月]) values (:xm,:csny)");
            for (int i = 0; i < 10000; ++i) {
                st.bind("xm", QStringLiteral("儿童%1").arg(i));
                st.bind("csny", QDate(2020, 1, 1).addDays(i % 1000));
                st.execute();
            }
            tr.commit();
        }
        Dataset& ds = t.dm.ADODS_xsda;
        ds.open();
        QCOMPARE(ds.recordCount(), 10000);
        QVERIFY(ds.locate(QStringLiteral("姓名"), QStringLiteral("儿童9999")));
        QCOMPARE(ds.field(QStringLiteral("出生年月")), QVariant(QDate(2020, 1, 1).addDays(9999 % 1000)));
    }

    // The one rule by which a grid, an export and a report show a value.
    void valueTextIsWhatTheOperatorReads_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("money") << QVariant::fromValue(Money::fromCents(120000)) << "1200.00";
        QTest::newRow("negative money") << QVariant::fromValue(Money::fromCents(-5)) << "-0.05";
        QTest::newRow("date") << QVariant(QDate(2024, 5, 7)) << "2024-05-07";
        QTest::newRow("date and time")
            << QVariant(QDateTime(QDate(2024, 5, 7), QTime(23, 59))) << "2024-05-07";
        QTest::newRow("yes") << QVariant(true) << "是";
        QTest::newRow("no") << QVariant(false) << "否";
        QTest::newRow("null") << QVariant() << "";
        QTest::newRow("null date") << QVariant(QMetaType::fromType<QDate>()) << "";
        QTest::newRow("whole number") << QVariant(qlonglong(42)) << "42";
        QTest::newRow("real without its binary tail") << QVariant(0.1 + 0.2) << "0.3";
        QTest::newRow("text") << QVariant("小明") << "小明";
    }
    void valueTextIsWhatTheOperatorReads() {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(valueText(value), text);
    }
};

TAZUVE_TEST(DataTest)
#include "tst_data.moc"
