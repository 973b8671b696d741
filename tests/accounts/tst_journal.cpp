/*
 * Tests the rebuild of the cash journal from five books (fees, salaries, loans, commissions and
 * other items) and the form that shows, prints and exports it. A test books movements into a fresh
 * TestApp, prepares a TszrjzForm, sets the two date boxes and clicks the query button, which
 * rewrites the journal table for that period. Results are then compared as text in three places:
 * the dataset behind the grid, the table itself and the captured print pages. The helpers at the
 * top hold the shared May bookings and their expected rows, so a change to one needs the same
 * change in the other. Dates are checked against a fixed today of 2024-05-17.
 */
#include "PrintChecks.h"
#include "TestApp.h"
#include "TestMain.h"

#include "accounts/Journal.h"
#include "accounts/JournalForm.h"
#include "core/Dates.h"
#include "core/Money.h"
#include "ui/DateEdit.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The signs in the journal run plus, minus, minus, plus in this order: money borrowed or collected
// comes in, money repaid or lent goes out. balancesEqualTheBooksSums cycles through the array by
// index.
const char* const loans[] = {"借入", "归还", "借出", "收回"};

// The text must be a valid amount, since the parse result is dereferenced directly.
QVariant yuan(const char* text) {
    return QVariant::fromValue(*Money::parse(QString::fromUtf8(text)));
}

// One movement in each book inside May 2024, at both ends of the month, and one in each book
// just outside it.
void mayBookings(TestApp& t) {
    // The journal takes 合计金额 alone, here 1000.00 in fees less 200.00 refunded, so 800.00.
    t.insert("幼儿收退费", {{"日期", "2024-05-01"},
                            {"合计金额", yuan("800.00")},
                            {"班级名称", "大一班"},
                            {"学号", "202300001"},
                            {"学生姓名", "王小明"},
                            {"保教费", yuan("1000.00")},
                            {"退费", yuan("200.00")},
                            {"备注", "退伙食费"}});
    t.insert("教工工资", {{"日期", "2024-05-05"},
                          {"合计金额", yuan("3150.00")},
                          {"工号", "T0001"},
                          {"教工姓名", "李老师"},
                          {"备注", "五月工资"}});
    t.insert("借贷登记", {{"日期", "2024-05-10"},
                          {"借贷类型", "借入"},
                          {"金额", yuan("5000.00")},
                          {"相关人员", "工商银行"},
                          {"备注", "周转资金"}});
    t.insert("借贷登记", {{"日期", "2024-05-12"},
                          {"借贷类型", "借出"},
                          {"金额", yuan("2000.00")},
                          {"相关人员", "张三"},
                          {"备注", "职工借款"}});
    t.insert("支付佣金", {{"日期", "2024-05-20"},
                          {"介绍人姓名", "赵介绍"},
                          {"支付金额", yuan("300.00")},
                          {"备注", "介绍入园"}});
    t.insert("其它收支", {{"日期", "2024-05-31"},
                          {"收支项目", "水电费"},
                          {"类型", "支出"},
                          {"金额", yuan("150.00")},
                          {"备注", "五月"}});
    // These days touch the period on either side, so a bound that is off by one day adds rows of
    // 1.00. Per day the five amounts net to +1 -1 +1 -1 +1 = 1.00, which is also the opening
    // balance expected for May.
    for (const char* day : {"2024-04-30", "2024-06-01"}) {
        t.insert("幼儿收退费", {{"日期", day}, {"合计金额", yuan("1.00")}, {"学生姓名", "外"}});
        t.insert("教工工资", {{"日期", day}, {"合计金额", yuan("1.00")}, {"教工姓名", "外"}});
        t.insert("借贷登记", {{"日期", day}, {"借贷类型", "借入"}, {"金额", yuan("1.00")}});
        t.insert("支付佣金", {{"日期", day}, {"介绍人姓名", "外"}, {"支付金额", yuan("1.00")}});
        t.insert("其它收支", {{"日期", day}, {"收支项目", "外"}, {"类型", "收入"}, {"金额", yuan("1.00")}});
    }
}

// Cells run date, amount, teacher, child, introducer, remark, and an empty cell still keeps its
// bar. Amounts carry the journal's sign: the salary booked as 3150.00 is expected as -3150.00. The
// dates rise in the order fees, salaries, loans, commissions, other, so the list fits rows sorted
// by date as well as rows written book by book.
const QStringList kMay = {
    "2024-05-01|800.00||王小明||退伙食费",          "2024-05-05|-3150.00|李老师|||五月工资",
    "2024-05-10|5000.00||||借入,工商银行,周转资金", "2024-05-12|-2000.00||||借出,张三,职工借款",
    "2024-05-20|-300.00|||赵介绍|介绍入园",         "2024-05-31|-150.00||||水电费,五月",
};

// The journal's rows as the grid's dataset holds them, one text per row.
QStringList shown(const Dataset& ds) {
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < ds.fieldCount(); ++c) {
            // Money and dates are turned into text explicitly, so that these rows compare directly
            // with those from stored() and with kMay.
            const QVariant v = ds.value(r, c);
            if (v.typeId() == qMetaTypeId<Money>())
                cells << v.value<Money>().toString();
            else if (v.typeId() == QMetaType::QDate)
                cells << v.toDate().toString(Qt::ISODate);
            else
                cells << v.toString();
        }
        out << cells.join('|');
    }
    return out;
}

// The journal table itself, in its stored order.
QStringList stored(TestApp& t) {
    QStringList out;
    // Reads past the form's dataset, so a test can tell what was really written from what the grid
    // still holds. Ordering by rowid gives the order of insertion.
    const QueryResult r =
        t.dm.mainADOC.select("select [日期],[金额],[相关教师],[相关幼儿],[相关介绍人],[备注] "
                             "from [收支日记帐] order by rowid");
    for (const auto& row : r.rows) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << (v.typeId() == qMetaTypeId<Money>() ? v.value<Money>().toString()
                      : v.typeId() == QMetaType::QDate   ? v.toDate().toString(Qt::ISODate)
                                                         : v.toString());
        out << cells.join('|');
    }
    return out;
}

// Goes through the widgets as an operator would, so the check of the typed dates is tested too.
// The click is handled before this returns, and callers look at the results straight away.
void query(TszrjzForm& w, const QString& from, const QString& to) {
    w.DateEdit1->setText(from);
    w.DateEdit2->setText(to);
    w.BitBtn1->click();
}

// The source books the rebuild reads, without the journal's own dataset. The pointers refer to
// members of dm and are valid only while it lives.
QList<Dataset*> books(DMForm& dm) {
    return {&dm.ADODS_yestf, &dm.ADODS_jggz, &dm.ADODS_jddj, &dm.ADODS_zfyj, &dm.ADODS_qtsz};
}

} // namespace

// Each slot makes its own TestApp, so bookings, messages and previews don't carry over between
// tests. The form is declared after the app it refers to and is therefore destroyed first.
class JournalTest : public QObject {
    Q_OBJECT
private slots:
    // The worked period: six movements, their signs and remarks, both ends of the period
    // included, the report's net total; a second "查询" gives the same rows again.
    void workedPeriod() {
        TestApp t;
        mayBookings(t);
        TszrjzForm w(*t.ctx);
        QVERIFY(w.prepare());
        QCOMPARE(w.windowTitle(), QStringLiteral("收支日记帐"));
        // Leaves every book open under a filter that matches none of the bookings. If the rebuild
        // kept this state, the journal would come out empty; it has to put its own period filter
        // in place.
        for (Dataset* ds : books(t.dm)) {
            ds->setFilter(Filter().addEq("备注", "x"));
            ds->setFiltered(true);
            ds->open();
        }
        query(w, "2024-05-01", "2024-05-31");
        QCOMPARE(shown(t.dm.ADODS_szrjz), kMay);
        QCOMPARE(t.dm.ADODS_szrjz.fieldNames(),
                 (QStringList{"日期", "金额", "相关教师", "相关幼儿", "相关介绍人", "备注"}));
        QCOMPARE(t.dm.ADODS_szrjz.fieldType(1), FieldType::Money);
        // Afterwards the books are closed with filtering off, yet the text of the period filter
        // remains set. Both bounds are inclusive.
        for (Dataset* ds : books(t.dm)) {
            QVERIFY2(!ds->isOpen() && !ds->isFiltered(), qPrintable(ds->name()));
            QCOMPARE(ds->filter().text(), QStringLiteral("[日期]>='2024-05-01' and [日期]<='2024-05-31'"));
        }
        QVERIFY(t.messages.log.isEmpty());

        w.findChild<QAbstractButton*>("SpeedButton1")->click();
        QCOMPARE(t.preview.captured.size(), 1);
        // Refers into the captured list, so no further preview should be taken while s and p are
        // in use.
        const PageStore& s = t.preview.captured.first();
        QCOMPARE(s.title, QStringLiteral("收支日记帐报表"));
        QCOMPARE(s.pageCount(), 1);
        const Page& p = s.pages.first();
        QCOMPARE(p.texts("title"), QStringList{"收支日记帐报表"});
        // The balance brought forward from the last day of April (+1 -1 +1 -1 +1), the balance
        // after each line, the period's income and expense and the closing balance.
        QCOMPARE(p.texts("leftHeader"), QStringList{"统计日期：2024-05-01 至 2024-05-31    期初余额：1.00"});
        QCOMPARE(p.texts("rightHeader"), QStringList{"打印时间：2024-05-17  "});
        QCOMPARE(p.texts("header"),
                 (QStringList{"日期", "金额", "余额", "相关教师", "相关幼儿", "相关介绍人", "备        注"}));
        // Running balance from the opening 1.00: 1.00 + 800.00 = 801.00, then 801.00 - 3150.00 =
        // -2349.00, and so on down to 201.00. A negative balance is allowed.
        const QStringList balances = {"801.00", "-2349.00", "2651.00", "651.00", "351.00", "201.00"};
        QList<QStringList> printed;
        for (const QString& row : kMay) {
            printed << row.split('|');
            // The report has a balance column that the journal table lacks, so it is put in at
            // index 2, after the amount. The row has already been appended, hence size() - 1 for
            // its balance.
            printed.last().insert(2, balances.at(printed.size() - 1));
        }
        QCOMPARE(p.detailRows(), printed);
        // The total is the net of the period, 5800.00 - 5600.00 = 200.00, and leaves out the
        // opening balance; the closing balance of 201.00 includes it.
        QCOMPARE(p.texts("summary"), (QStringList{"金额合计：", "200.00"}));
        QCOMPARE(p.texts("note"), QStringList{"本期收入：5800.00    本期支出：5600.00    期末余额：201.00"});
        // A report of one page prints no page number.
        QVERIFY(p.texts("page").isEmpty());
        QCOMPARE(
            (QStringList{w.Label1->text(), w.Label2->text(), w.Label3->text(), w.Label4->text()}),
            (QStringList{"期初余额：1.00", "本期收入：5800.00", "本期支出：5600.00", "期末余额：201.00"}));

        // The rebuild replaces the old rows; if it only appended, there would be twelve.
        query(w, "2024-05-01", "2024-05-31");
        QCOMPARE(stored(t), kMay);
        QCOMPARE(t.dm.ADODS_szrjz.recordCount(), 6);

        // A start after the end: an empty journal, nothing to say.
        query(w, "2024-05-31", "2024-05-01");
        // The old six rows are gone, so a reversed period still clears the table instead of being
        // refused like an invalid date.
        QCOMPARE(t.count("收支日记帐"), 0);
        QVERIFY(t.dm.ADODS_szrjz.isOpen());
        QCOMPARE(t.dm.ADODS_szrjz.recordCount(), 0);
        QVERIFY(t.messages.log.isEmpty());
    }

    // How each kind of booking becomes one journal row: the sign, the person, the built remark.
    void eachBookingBecomesOneRow_data() {
        // The expected row leaves out the date, which the test itself adds to both the booking and
        // the expected text.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("row");
        // A fee total keeps its own sign, so a negative one lowers the balance. The refund of
        // 150.50 is already part of the total and must not be subtracted again.
        QTest::newRow("fee, refund above the fees") << "幼儿收退费"
                                                    << QVariantMap{{"合计金额", yuan("-50.50")},
                                                                   {"学生姓名", "小红"},
                                                                   {"退费", yuan("150.50")},
                                                                   {"备注", "退学"}}
                                                    << "-50.50||小红||退学";
        // Salaries are booked as positive amounts and negated in the journal. The large amount
        // shows that no cents are lost on the way.
        QTest::newRow("salary, to the cent")
            << "教工工资"
            << QVariantMap{{"合计金额", yuan("12345678.91")}, {"教工姓名", "王老师"}, {"备注", ""}}
            << "-12345678.91|王老师|||";
        // Loans have no person column in the journal, so type, person and remark are joined with
        // commas into the remark.
        QTest::newRow("loan taken") << "借贷登记"
                                    << QVariantMap{{"借贷类型", "借入"},
                                                   {"金额", yuan("0.01")},
                                                   {"相关人员", "银行"},
                                                   {"备注", "周转"}}
                                    << "0.01||||借入,银行,周转";
        QTest::newRow("loan repaid") << "借贷登记"
                                     << QVariantMap{{"借贷类型", "归还"},
                                                    {"金额", yuan("100.00")},
                                                    {"相关人员", "银行"},
                                                    {"备注", "还款"}}
                                     << "-100.00||||归还,银行,还款";
        // The booking has no remark at all, and the joined text still ends with its comma.
        QTest::newRow("loan given, no remark")
            << "借贷登记" << QVariantMap{{"借贷类型", "借出"}, {"金额", yuan("20.00")}, {"相关人员", "张三"}}
            << "-20.00||||借出,张三,";
        QTest::newRow("loan collected") << "借贷登记"
                                        << QVariantMap{{"借贷类型", "收回"},
                                                       {"金额", yuan("20.00")},
                                                       {"相关人员", "张三"},
                                                       {"备注", "还清"}}
                                        << "20.00||||收回,张三,还清";
        // The introducer has a column of his own, so the remark is carried over unchanged.
        QTest::newRow("commission") << "支付佣金"
                                    << QVariantMap{{"介绍人姓名", "赵介绍"},
                                                   {"支付金额", yuan("300.00")},
                                                   {"备注", "两名"}}
                                    << "-300.00|||赵介绍|两名";
        // Here 类型 decides the sign, and the item name goes in front of the remark.
        QTest::newRow("other income") << "其它收支"
                                      << QVariantMap{{"收支项目", "场地出租"},
                                                     {"类型", "收入"},
                                                     {"金额", yuan("880.00")},
                                                     {"备注", "周末"}}
                                      << "880.00||||场地出租,周末";
        QTest::newRow("other expense, no remark")
            << "其它收支" << QVariantMap{{"收支项目", "维修费"}, {"类型", "支出"}, {"金额", yuan("35.20")}}
            << "-35.20||||维修费,";
    }
    void eachBookingBecomesOneRow() {
        QFETCH(QString, table);
        QFETCH(QVariantMap, values);
        QFETCH(QString, row);
        TestApp t;
        values.insert("日期", "2024-05-17");
        t.insert(table, values);
        TszrjzForm w(*t.ctx);
        QVERIFY(w.prepare());
        // The boxes are left as prepare() set them, which is why the booking is dated 2024-05-17.
        w.BitBtn1->click(); // today to today
        QCOMPARE(shown(t.dm.ADODS_szrjz), QStringList{"2024-05-17|" + row});
        QVERIFY(t.messages.log.isEmpty());
    }

    // A rebuild that fails half-way (commissions refused, after fees, salaries and loans were
    // written) is reported and leaves the journal of the last rebuild, not a part of the new one.
    void failedRebuildLeavesNoPartialJournal() {
        TestApp t;
        mayBookings(t);
        TszrjzForm w(*t.ctx);
        QVERIFY(w.prepare());
        query(w, "2024-05-01", "2024-05-31");
        // The condition holds only for rows with an introducer, so the commission rows alone are
        // refused. The wider period that follows would give a journal different from May's, which
        // makes a partly written one visible.
        t.refuse("insert", "收支日记帐", "磁盘已满", "new.[相关介绍人]<>''");
        query(w, "2024-04-01", "2024-06-30");
        QCOMPARE(t.messages.log.size(), 1);
        QCOMPARE(t.messages.log[0].kind, QStringLiteral("error"));
        QCOMPARE(t.messages.log[0].title, QStringLiteral("提示信息"));
        QVERIFY2(t.messages.log[0].text.contains("磁盘已满"), qPrintable(t.messages.log[0].text));
        // The failed rebuild must end its transaction, or later work on this connection would
        // still run inside it.
        QVERIFY(!t.dm.mainADOC.inTransaction());
        QCOMPARE(stored(t), kMay);
        QCOMPARE(shown(t.dm.ADODS_szrjz), kMay);
        // The books are released on the failure path too, just as after a successful rebuild.
        for (Dataset* ds : books(t.dm))
            QVERIFY(!ds->isOpen() && !ds->isFiltered());

        // A box that is no date: refused before anything changes.
        t.stopRefusing("收支日记帐");
        t.messages.clear();
        query(w, "2024-02-30", "2024-06-30");
        QCOMPARE(t.messages.log.size(), 1);
        QCOMPARE(t.messages.log[0].title, QStringLiteral("提示信息"));
        QVERIFY(t.messages.log[0].text.contains("2024-02-30"));
        QCOMPARE(stored(t), kMay);
        QCOMPARE(w.DateEdit1->text(), QStringLiteral("2024-02-30")); // the operator's text is kept

        t.messages.clear();
        query(w, "2024-04-01", "2024-06-30");
        QVERIFY(t.messages.log.isEmpty());
        // Six rows from May plus five from each of the two outside days.
        QCOMPARE(t.count("收支日记帐"), 16);
        // Called without the form, the rebuild returns the number of rows written. An invalid date
        // throws DbError here, and the journal just built stays as it was.
        QCOMPARE(journal::rebuild(t.dm, QDate(2024, 5, 1), QDate(2024, 5, 31)), 6);
        QVERIFY_THROWS_EXCEPTION(DbError, journal::rebuild(t.dm, QDate(), QDate(2024, 5, 31)));
        QCOMPARE(stored(t), kMay);
    }

    // A six-character name and the amounts print on one line.
    void reportKeepsNamesOnOneLine() {
        TestApp t;
        // Fills the page with wide amounts and long names, one in the child column and one in the
        // introducer column, so both are tested for wrapping.
        for (int i = 0; i < 20; ++i)
            t.insert("幼儿收退费", {{"日期", "2024-05-02"},
                                    {"合计金额", yuan("-88888.88")},
                                    {"学号", "202300001"},
                                    {"学生姓名", "司马欧阳娜娜"},
                                    {"退费", yuan("88888.88")}});
        t.insert("支付佣金",
                 {{"日期", "2024-05-03"}, {"介绍人姓名", "诸葛长孙明月"}, {"支付金额", yuan("300.00")}});
        TszrjzForm w(*t.ctx);
        QVERIFY(w.prepare());
        query(w, "2024-05-01", "2024-05-31");
        w.findChild<QAbstractButton*>("SpeedButton1")->click();
        const PageStore& s = t.preview.captured.first();
        QCOMPARE(printchecks::faults(s), QStringList());
        for (const PageItem& i : s.pages.first().itemsOf("detail"))
            if (i.kind == PageItem::Kind::Text) QVERIFY2(i.lines.size() <= 1, qPrintable(i.text));
        // 20 × -88888.88 = -1777777.60, less the commission of 300.00.
        QCOMPARE(s.pages.first().texts("summary"), (QStringList{"金额合计：", "-1778077.60"}));
    }

    // Over three years of every book, for a period in the middle of them: the opening balance is
    // every amount before the period, the income and expense the period's, each as the books'
    // own sums in SQL say; the closing balance follows, and the next period opens with it.
    void balancesEqualTheBooksSums() {
        TestApp t;
        const QDate start(2022, 1, 1);
        // Groups the many inserts; it is committed before the form runs its own rebuild.
        Transaction tx(t.dm.mainADOC);
        for (int i = 0; i < 3 * 365; i += 3) {
            const QDate day = start.addDays(i);
            auto cents = [&](int k) {
                // Gives repeatable, varied amounts from 1.00 to 2500.99, with k separating the
                // books: i = 3 and k = 1 give 100 + 128486 = 128586 cents. They are always
                // positive, so a minus sign comes from the book or type, or from the fixed fee of
                // -43.21.
                return QVariant::fromValue(Money::fromCents(100 + (i * 7919 + k * 104729) % 250000));
            };
            t.insert("幼儿收退费",
                     {{"日期", day},
                      {"合计金额", i % 11 ? cents(1) : QVariant::fromValue(-Money::fromCents(4321))},
                      {"学生姓名", "甲"}});
            if (i % 2) t.insert("教工工资", {{"日期", day}, {"合计金额", cents(2)}, {"教工姓名", "乙"}});
            // i grows in steps of 3, so i / 3 counts the passes and each loan type comes up in
            // turn.
            t.insert("借贷登记", {{"日期", day}, {"借贷类型", loans[(i / 3) % 4]}, {"金额", cents(3)}});
            if (i % 5 == 0)
                t.insert("支付佣金", {{"日期", day}, {"介绍人姓名", "丙"}, {"支付金额", cents(4)}});
            t.insert(
                "其它收支",
                {{"日期", day}, {"收支项目", "丁"}, {"类型", i % 4 ? "收入" : "支出"}, {"金额", cents(5)}});
        }
        tx.commit();
        // States the sign rules a second time, independently of the rebuild; a change to either
        // must be made in both. The plain "union all" matters, since "union" would merge equal
        // amounts booked on the same day.
        const QString signedRows =
            "select [日期] as d, [合计金额] as a from [幼儿收退费] union all "
            "select [日期], -[合计金额] from [教工工资] union all "
            "select [日期], case when [借贷类型] in ('借入','收回') then [金额] else -[金额] end from "
            "[借贷登记] union all "
            "select [日期], -[支付金额] from [支付佣金] union all "
            "select [日期], case when [类型]='收入' then [金额] else -[金额] end from [其它收支]";
        // Binds only the placeholders that the condition contains. A sum over no rows is null and
        // becomes 0. The raw sum is compared with Money::cents() without scaling, so it relies on
        // amounts being stored in cents.
        auto cents = [&](const QString& where, const QDate& from, const QDate& to) {
            QVariantMap p;
            if (where.contains(":f")) p.insert("f", from);
            if (where.contains(":t")) p.insert("t", to);
            return t.scalar("select coalesce(sum(a),0) from (" + signedRows + ") as [收支] where " + where, p)
                .toLongLong();
        };
        TszrjzForm w(*t.ctx);
        QVERIFY(w.prepare());
        const QDate from(2023, 3, 1), to(2023, 9, 30);
        query(w, dates::toText(from), dates::toText(to));
        QVERIFY(t.messages.log.isEmpty());
        QVERIFY(w.position());
        const journal::Position p = *w.position();
        QCOMPARE(p.opening.cents(), cents("d<:f", from, to));
        QCOMPARE(p.income.cents(), cents("d>=:f and d<=:t and a>0", from, to));
        // Position holds the expense as a positive amount, while the sum here is negative.
        QCOMPARE(p.expense.cents(), -cents("d>=:f and d<=:t and a<0", from, to));
        QCOMPARE(p.closing.cents(), cents("d<=:t", from, to));
        // Guards against a comparison that passes merely because both sides are zero.
        QVERIFY(p.opening.cents() != 0 && p.income.cents() > 0 && p.expense.cents() > 0);
        QCOMPARE(w.Label4->text(), "期末余额：" + p.closing.toString());

        // Starts on 2023-10-01, the day after the first period ends, so no booking falls between
        // the two or counts twice.
        query(w, dates::toText(to.addDays(1)), "2023-12-31");
        QCOMPARE(w.position()->opening, p.closing);
    }

    // "打印" before any "查询": the empty journal with a zero total; "导出" writes the rows shown.
    void printAndExport() {
        TestApp t;
        mayBookings(t);
        TszrjzForm w(*t.ctx);
        QVERIFY(w.prepare());
        QCOMPARE(w.DateEdit1->text(), QStringLiteral("2024-05-17"));
        QCOMPARE(w.DateEdit2->text(), QStringLiteral("2024-05-17"));
        w.findChild<QAbstractButton*>("SpeedButton1")->click();
        QCOMPARE(t.preview.captured.size(), 1);
        const Page& p = t.preview.captured.first().pages.first();
        QCOMPARE(t.preview.captured.first().pageCount(), 1);
        QVERIFY(p.detailRows().isEmpty());
        QCOMPARE(p.texts("summary"), (QStringList{"金额合计：", "0.00"}));
        // No balances exist until a query has run, so the header shows the period alone, the note
        // is empty and the label has no amount.
        QCOMPARE(p.texts("leftHeader"), QStringList{"统计日期：2024-05-17 至 2024-05-17"});
        QVERIFY(p.texts("note").isEmpty());
        QCOMPARE(w.Label1->text(), QStringLiteral("期初余额："));

        query(w, "2024-05-01", "2024-05-31");
        const QString path = t.folder() + "/journal.csv";
        // Set before the click, because the export takes its path from here.
        t.files.answers = {path};
        w.findChild<QAbstractButton*>("SpeedButton2")->click();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Drops the byte order mark, which would otherwise stick to the first heading, and the
        // empty piece after the last line break.
        const QStringList lines =
            QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[0], QStringLiteral("日期,金额,相关教师,相关幼儿,相关介绍人,备注"));
        // The third booking follows the heading line, hence index 3. Its remark contains commas
        // and must be quoted to stay one field.
        QCOMPARE(lines[3], QStringLiteral("2024-05-10,5000.00,,,,\"借入,工商银行,周转资金\""));

        // Leaving closes the journal's dataset; its rows stay until the next opening.
        w.findChild<QAbstractButton*>("SpeedButton3")->click();
        QVERIFY(!t.dm.ADODS_szrjz.isOpen());
        QCOMPARE(t.count("收支日记帐"), 6);
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the moc output has to be included below
// it, where the full definition is known.
TAZUVE_TEST(JournalTest)
#include "tst_journal.moc"
