#include "TestApp.h"
#include "TestMain.h"

#include "core/Money.h"
#include "data/DatasetSql.h"
#include "data/Filter.h"
#include "data/RowStore.h"
#include "ui/DatasetModel.h"

#include <QTest>

Q_DECLARE_METATYPE(Condition::Op)

namespace {

QVariant money(qint64 cents) {
    return QVariant::fromValue(Money::fromCents(cents));
}

// A store of one column holding one value, as a list reads it.
RowStore storeOf(FieldType type, const QVariant& v) {
    RowStore rows({type});
    rows.setValue(rows.appendRow(), 0, v);
    return rows;
}

} // namespace

// Rows are kept in their stored form (numbers, day numbers, UTF-8); what comes out, and what a
// filter decides on it, is what the values themselves give.
class RowsTest : public QObject {
    Q_OBJECT
private slots:
    void valuesComeBackAsRead_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << int(FieldType::Text) << QVariant(QStringLiteral("王小明, \"明\""))
                              << "王小明, \"明\"";
        QTest::newRow("empty text") << int(FieldType::Text) << QVariant(QStringLiteral("")) << "";
        QTest::newRow("money") << int(FieldType::Money) << money(123450) << "1234.50";
        QTest::newRow("money below zero") << int(FieldType::Money) << money(-5) << "-0.05";
        QTest::newRow("date") << int(FieldType::Date) << QVariant(QDate(2024, 2, 29)) << "2024-02-29";
        QTest::newRow("yes") << int(FieldType::Boolean) << QVariant(true) << "是";
        QTest::newRow("no") << int(FieldType::Boolean) << QVariant(false) << "否";
        QTest::newRow("integer") << int(FieldType::Integer) << QVariant(qlonglong(-42)) << "-42";
        QTest::newRow("real") << int(FieldType::Real) << QVariant(2.5) << "2.5";
        QTest::newRow("undeclared") << int(FieldType::Unknown) << QVariant(qlonglong(7)) << "7";
        QTest::newRow("null text") << int(FieldType::Text) << QVariant() << "";
        QTest::newRow("null money") << int(FieldType::Money) << QVariant() << "";
    }
    void valuesComeBackAsRead() {
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        const RowStore rows = storeOf(FieldType(type), value);
        QCOMPARE(rows.isNull(0, 0), value.isNull());
        QCOMPARE(rows.value(0, 0), value);
        QCOMPARE(rows.value(0, 0).typeId(), value.typeId());
        QCOMPARE(rows.displayText(0, 0), shown);
        QCOMPARE(rows.displayText(0, 0), DatasetModel::displayText(value));
    }

    // Each condition decided on the stored form gives what the value decides.
    void filterDecidesAsTheValue_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<Condition::Op>("op");
        QTest::addColumn<QVariant>("value");
        using Op = Condition::Op;
        const QVariant name(QStringLiteral("王小明"));
        QTest::newRow("contains") << int(FieldType::Text) << name << Op::Contains << QVariant("明");
        QTest::newRow("contains not") << int(FieldType::Text) << name << Op::Contains << QVariant("红");
        QTest::newRow("contains nothing") << int(FieldType::Text) << name << Op::Contains << QVariant("");
        QTest::newRow("contains a lone surrogate")
            << int(FieldType::Text) << name << Op::Contains << QVariant(QString(QChar(0xD800)));
        QTest::newRow("text equal") << int(FieldType::Text) << name << Op::Eq << name;
        QTest::newRow("text equal, a prefix") << int(FieldType::Text) << name << Op::Eq << QVariant("王小");
        QTest::newRow("text equal to a number")
            << int(FieldType::Text) << QVariant("12") << Op::Eq << QVariant(qlonglong(12));
        QTest::newRow("text after") << int(FieldType::Text) << QVariant("b") << Op::Gt << QVariant("a");
        QTest::newRow("null text") << int(FieldType::Text) << QVariant() << Op::Contains << QVariant("");
        const QVariant day(QDate(2024, 5, 1));
        QTest::newRow("date from") << int(FieldType::Date) << day << Op::Ge << QVariant(QDate(2024, 5, 1));
        QTest::newRow("date to") << int(FieldType::Date) << day << Op::Le << QVariant(QDate(2024, 4, 30));
        QTest::newRow("date as text") << int(FieldType::Date) << day << Op::Eq << QVariant("2024-05-01");
        QTest::newRow("date and no date") << int(FieldType::Date) << day << Op::Lt << QVariant("明天");
        QTest::newRow("date and money") << int(FieldType::Date) << day << Op::Gt << money(1);
        QTest::newRow("null date") << int(FieldType::Date) << QVariant() << Op::Le << day;
        const QVariant amount = money(123450);
        QTest::newRow("money equal") << int(FieldType::Money) << amount << Op::Eq << money(123450);
        QTest::newRow("money and yuan")
            << int(FieldType::Money) << amount << Op::Gt << QVariant(qlonglong(1234));
        QTest::newRow("money and text") << int(FieldType::Money) << amount << Op::Eq << QVariant("1,234.50");
        QTest::newRow("money and a date") << int(FieldType::Money) << amount << Op::Lt << day;
        QTest::newRow("money contains") << int(FieldType::Money) << amount << Op::Contains << QVariant("34");
        const QVariant age(qlonglong(56));
        QTest::newRow("integer equal") << int(FieldType::Integer) << age << Op::Eq << QVariant(qlonglong(56));
        QTest::newRow("integer and text") << int(FieldType::Integer) << age << Op::Eq << QVariant("56");
        QTest::newRow("integer and a word") << int(FieldType::Integer) << age << Op::Lt << QVariant("abc");
        QTest::newRow("integer and a fraction") << int(FieldType::Integer) << age << Op::Gt << QVariant(55.5);
        QTest::newRow("integer contains") << int(FieldType::Integer) << age << Op::Contains << QVariant("5");
        QTest::newRow("yes") << int(FieldType::Boolean) << QVariant(true) << Op::Eq << QVariant(true);
        QTest::newRow("yes as one") << int(FieldType::Boolean) << QVariant(true) << Op::Eq << QVariant(1);
        QTest::newRow("undeclared") << int(FieldType::Unknown) << QVariant("x") << Op::Eq << QVariant("x");
    }
    void filterDecidesAsTheValue() {
        QFETCH(int, type);
        QFETCH(QVariant, stored);
        QFETCH(Condition::Op, op);
        QFETCH(QVariant, value);
        const RowStore rows = storeOf(FieldType(type), stored);
        const Filter f{Condition{QStringLiteral("c"), op, value}};
        const bool expected = f.matches([&](const QString&) { return stored; });
        const BoundFilter bound(
            f, [](const QString&) { return 0; }, [type](int) { return FieldType(type); });
        QCOMPARE(bound.matches(rows, 0), expected);
    }

    // The statement of a list over one table, taken apart to read only a period's rows.
    void oneTableStatements_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("parts"); // table|list|rest, or nothing for no one-table statement
        QTest::newRow("ordered") << "select * from [学生档案]  order by [班级名称]"
                                 << "学生档案|*|  order by [班级名称]";
        QTest::newRow("where") << "select [姓名] from [教师档案] where [部门]=:bm"
                               << "教师档案|[姓名]| where [部门]=:bm";
        QTest::newRow("upper case, nothing after") << "  SELECT a,\n b FROM [T]  "
                                                   << "T|a,\n b|  ";
        QTest::newRow("a select in the list") << "select (select x from [A]) from [B] where 1"
                                              << "B|(select x from [A])| where 1";
        QTest::newRow("distinct") << "select distinct [部门] from [教师档案]"
                                  << "";
        QTest::newRow("join") << "select * from [A] join [B] on [A].x=[B].x"
                              << "";
        QTest::newRow("no space before the table") << "select * from[T]"
                                                   << "";
        QTest::newRow("no space before where") << "select * from [T]where x"
                                               << "";
        QTest::newRow("no table") << "select 1"
                                  << "";
    }
    void oneTableStatements() {
        QFETCH(QString, sql);
        QFETCH(QString, parts);
        QString table, list, rest;
        const bool one = datasetsql::singleTable(sql, &table, &list, &rest);
        const QString found =
            one ? (QStringList() << table << list << rest).join(QLatin1Char('|')) : QString();
        QCOMPARE(found, parts);
    }

    void conditionAdded_data() {
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("changed");
        QTest::newRow("nothing") << ""
                                 << " where c ";
        QTest::newRow("order") << " order by [日期]"
                               << " where c order by [日期]";
        QTest::newRow("where and order") << " where a=1 ORDER  BY x"
                                         << " where (a=1) and (c) ORDER  BY x";
        QTest::newRow("order inside a name") << " where [reorder by]=1"
                                             << " where ([reorder by]=1) and (c) ";
    }
    void conditionAdded() {
        QFETCH(QString, rest);
        QFETCH(QString, changed);
        QCOMPARE(datasetsql::withCondition(rest, QStringLiteral("c")), changed);
    }

    // A list of very many rows read a page at a time shows what the whole list would, in the same
    // order, and refuses to be changed.
    void pagedListReadsAsTheWholeList() {
        TestApp t;
        {
            Transaction tx(t.dm.mainADOC);
            Statement st = t.dm.mainADOC.prepare(QStringLiteral(
                "insert into [收支日记帐] ([日期],[金额],[相关幼儿],[备注]) values (:d,:m,:c,:b)"));
            for (int i = 0; i < 2500; ++i) {
                st.bind("d", QDate(2024, 1, 1).addDays(i * 37 % 300));
                st.bind("m", money(i * 101 - 50000));
                st.bind("c", i % 7 ? QVariant(QStringLiteral("孩子%1").arg(i)) : QVariant());
                st.bind("b", QStringLiteral("第%1笔").arg(i));
                st.execute();
            }
            tx.commit();
        }
        Dataset whole(t.dm.mainADOC, QStringLiteral("whole"), t.dm.ADODS_szrjz.sql());
        Dataset& paged = t.dm.ADODS_szrjz;
        QVERIFY(paged.isPaged());
        auto same = [&] {
            QCOMPARE(paged.recordCount(), whole.recordCount());
            QCOMPARE(paged.fieldNames(), whole.fieldNames());
            // Backwards too: pages are read again after others took their place.
            for (int r = whole.recordCount() - 1; r >= 0; --r)
                for (int c = 0; c < whole.fieldCount(); ++c)
                    if (paged.value(r, c) != whole.value(r, c))
                        QFAIL(qPrintable(QStringLiteral("row %1, column %2").arg(r).arg(c)));
        };
        whole.open();
        paged.open();
        QCOMPARE(paged.recordCount(), 2500);
        same();
        // Rows without a date come first; a date column holding another text is sorted by the engine
        // (a server's date column holds none).
        for (const char* day : {"NULL", "'2024-01-05'", "'不是日期'"}) {
            if (t.onServer() && QByteArrayView(day) == "'不是日期'") continue;
            t.dm.mainADOC.exec(QStringLiteral("insert into [收支日记帐] ([日期],[备注]) values (%1,'另一笔')")
                                   .arg(QString::fromUtf8(day)));
            whole.refresh();
            paged.refresh();
            same();
        }
        // Row ids with gaps.
        t.dm.mainADOC.exec(QStringLiteral("delete from [收支日记帐] where rowid % 10 = 3"));
        whole.refresh();
        paged.refresh();
        QCOMPARE(paged.recordCount(), 2252);
        same();
        const Filter f =
            Filter().add(QStringLiteral("金额"), Condition::Op::Gt, money(0)).addContains("备注", "9");
        whole.applyFilter(f, true);
        paged.applyFilter(f, true);
        QVERIFY(paged.recordCount() > 0);
        same();
        paged.first();
        QVERIFY_THROWS_EXCEPTION(DbError, paged.edit());
        QVERIFY_THROWS_EXCEPTION(DbError, paged.append());
        QVERIFY_THROWS_EXCEPTION(DbError, paged.remove());
        QCOMPARE(t.count("收支日记帐"), 2252);
    }
};

TAZUVE_TEST(RowsTest)
#include "tst_rows.moc"
