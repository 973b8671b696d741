/*
 * Exercises the fee list window: its opening period, the query boxes, deleting, printing a receipt
 * again, the summary report and the CSV export. Each slot builds a Desk, puts rows straight into
 * the bookings table, calls prepare() to open the list and then presses the window's buttons.
 * Results are read from the list's dataset, the recorded messages, the captured previews and the
 * exported file. What is shown decides what is printed and exported, so rows outside the period
 * serve as controls throughout.
 */
#include "FeeFixture.h"
#include "PrintChecks.h"
#include "TestMain.h"

#include "accounts/FeeWindows.h"
#include "accounts/Fees.h"
#include "accounts/Receipt.h"
#include "ui/AmountBoxes.h"
#include "ui/CurrencyEdit.h"
#include "ui/DateEdit.h"
#include "ui/PickTree.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>

using namespace feetest;

// The tests take 2024-05-17 as today, so the list opens on 2024-05-01 to 2024-05-17, and rows in
// April or after the 17th stay hidden until the dates are changed.
class FeeListTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheMonthAndQueries() {
        Desk d;
        const struct {
            const char* day;
            const char* cls;
            const char* name;
        } rows[] = {{"2024-04-30", "大班", "王明"}, {"2024-05-01", "大班", "李明"},
                    {"2024-05-10", "小班", "张红"}, {"2024-05-17", "大班", "明_%"},
                    {"2024-05-18", "小班", "赵明"}, {"2024-06-01", "小班", "钱明"}};
        // The rows sit on both sides of the limits: 04-30 and 05-18 are one day outside the
        // opening period, 05-01 and 05-17 are its first and last day.
        for (const auto& r : rows)
            d.t.insert("幼儿收退费", {{"日期", r.day},
                                      {"班级名称", QString::fromUtf8(r.cls)},
                                      {"学生姓名", QString::fromUtf8(r.name)},
                                      {"合计金额", "10.00"}});
        TyesfForm& l = *d.w.yesf;
        QVERIFY(l.prepare());
        Dataset& ds = d.t.dm.ADODS_yestf;
        // Reads the dataset afresh at each call, so the same helper serves before and after every
        // query.
        const auto shown = [&] {
            QStringList out;
            for (int i = 0; i < ds.recordCount(); ++i)
                out << ds.value(i, ds.fieldIndex("学生姓名")).toString();
            return out;
        };
        QCOMPARE(l.windowTitle(), QStringLiteral("幼儿收退费"));
        QCOMPARE(ds.filter().text(), QStringLiteral("[日期]>='2024-05-01' and [日期]<='2024-05-17'"));
        QCOMPARE(shown(), (QStringList{"李明", "张红", "明_%"}));
        QCOMPARE(l.ComboBox1->itemText(0), QStringLiteral("所有班级"));
        // The entry for all classes, followed by the three classes.
        QCOMPARE(l.ComboBox1->count(), 4);
        QCOMPARE(l.findChild<DateEdit*>("DateEdit1")->text(), QStringLiteral("2024-05-01"));
        QCOMPARE(l.findChild<DateEdit*>("DateEdit2")->text(), QStringLiteral("2024-05-17"));
        QVERIFY(l.grid()->isColumnHidden(ds.fieldIndex("编号")));
        // Only the period is read: the rest of the history stays on disk.
        QCOMPARE(ds.loadFilter().text(), ds.filter().text());

        l.ComboBox1->setCurrentText("大班");
        l.BitBtn1->click();
        QCOMPARE(shown(), (QStringList{"李明", "明_%"}));
        // The spaces are trimmed, or nothing would match. Read as LIKE wildcards, _% would fit any
        // name of one character or more, so 李明 would be listed too.
        l.Edit1->setText(" _% ");
        l.BitBtn1->click();
        QCOMPARE(shown(), QStringList{"明_%"}); // taken literally
        // Back to all classes with a wider period. Both limits are included, as 王明 on 04-30 and 钱明
        // on 06-01 show, and 张红 drops out because the name lacks 明.
        l.ComboBox1->setCurrentIndex(0);
        l.Edit1->setText("明");
        l.findChild<DateEdit*>("DateEdit1")->setText("2024-04-30");
        l.findChild<DateEdit*>("DateEdit2")->setText("2024-06-01");
        l.BitBtn1->click();
        QCOMPARE(shown(), (QStringList{"王明", "李明", "明_%", "赵明", "钱明"}));
        QVERIFY(d.t.messages.log.isEmpty());

        // Leaving switches the filter off and closes the bookings.
        press(l, "SpeedButton6");
        QVERIFY(!ds.isOpen());
        QVERIFY(!ds.isFiltered());
    }

    void deleteAsksFirst() {
        Desk d;
        d.t.insert("幼儿收退费", {{"日期", "2024-05-03"}, {"学生姓名", "甲"}, {"合计金额", 1}});
        d.t.insert("幼儿收退费", {{"日期", "2024-05-04"}, {"学生姓名", "乙"}, {"合计金额", 2}});
        TyesfForm& l = *d.w.yesf;
        QVERIFY(l.prepare());
        // Puts the list on its second row, so that a delete which took the first row instead of
        // the current one would be noticed.
        d.t.dm.ADODS_yestf.moveTo(1);
        // Answers for the two questions to come: no to the first press, which must leave both
        // rows, and yes to the second.
        d.t.messages.answers = {false, true};
        press(l, "SpeedButton2");
        QCOMPARE(d.t.count("幼儿收退费"), 2);
        press(l, "SpeedButton2");
        QCOMPARE(d.t.count("幼儿收退费"), 1);
        QCOMPARE(d.t.scalar("select [学生姓名] from [幼儿收退费]").toString(), QStringLiteral("甲"));
        QCOMPARE(d.t.messages.log[0].title, QStringLiteral("删除"));
        QCOMPARE(d.t.messages.texts(), (QStringList{"您确定删除本记录吗？", "您确定删除本记录吗？"}));
    }

    // The buttons are pressed once while the dataset is closed and once while it is open without
    // rows; neither state may bring up a question, an error or a preview.
    void emptyListIsSilent() {
        Desk d;
        TyesfForm& l = *d.w.yesf;
        press(l, "SpeedButton2"); // closed
        press(l, "SpeedButton3");
        QVERIFY(l.prepare());
        press(l, "SpeedButton2"); // empty
        press(l, "SpeedButton3");
        QVERIFY(d.t.messages.log.isEmpty());
        QVERIFY(d.t.preview.captured.isEmpty());
    }

    // The stored total as stored, the date as yyyy-mm-dd; the same receipt as at the desk.
    void receiptAgainFromTheStoredRow() {
        Desk d;
        // The stored total disagrees with its parts on purpose: 1200 less 0.01 would be 1199.99.
        // The receipt has to print 999.99, which shows that it does not add up the items again.
        d.t.insert("幼儿收退费", {{"日期", "2024-05-03"},
                                  {"合计金额", "999.99"},
                                  {"班级名称", "大班"},
                                  {"学号", "001"},
                                  {"学生姓名", "王明"},
                                  {"管理费", "1200"},
                                  {"退费", "0.01"}});
        TyesfForm& l = *d.w.yesf;
        QVERIFY(l.prepare());
        press(l, "SpeedButton3");
        QCOMPARE(d.t.preview.captured.size(), 1);
        const Page& p = d.t.preview.captured[0].pages.first();
        QCOMPARE(textOf(p, "title"), QStringLiteral("阳光幼儿园专用收据"));
        QCOMPARE(textOf(p, "date"), QStringLiteral("2024-05-03"));
        QCOMPARE(textOf(p, "payer"), QStringLiteral("今收到  王明  交来："));
        // Ten items in the order of the receipt, then the refund as the eleventh amount.
        QCOMPARE(amountsOf(p), (QStringList{"1200.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
                                            "0.00", "0.00", "0.01"}));
        QCOMPARE(textOf(p, "capitals"), QStringLiteral("玖佰玖拾玖元玖角玖分"));
        QCOMPARE(textOf(p, "total"), QStringLiteral("999.99"));
        // Marked as printed again; made before receipts were numbered, it has no number.
        QCOMPARE(textOf(p, "reprint"), QStringLiteral("（补打）"));
        QVERIFY(p.texts("number").isEmpty());
        QVERIFY(d.t.messages.log.isEmpty());

        // A booking made at the desk prints again just as it printed then.
        d.atDesk([&](TyesfsForm& e) {
            e.TreeView1->choose("小班", "李红");
            pick(e, "全托");
            // Box 11 is the refund: 1200.00 less 0.99 leaves 1199.01, the sum written out in
            // capitals below.
            box(e, 11)->setText("0.99");
            e.Memo1->setPlainText("  预交  ");
            e.BitBtn1->click();
        });
        QCOMPARE(d.t.scalar("select [备注] from [幼儿收退费] where [学生姓名]='李红'").toString(),
                 QStringLiteral("预交"));
        // The print button works on the current row, so the list has to be moved to the new
        // booking first.
        QVERIFY(d.t.dm.ADODS_yestf.locate("学生姓名", "李红"));
        press(l, "SpeedButton3");
        QCOMPARE(d.t.preview.captured.size(), 3);
        // Capture 0 is the reprint from the first half, 1 the receipt printed at the desk, 2 its
        // reprint.
        const Page& atDesk = d.t.preview.captured[1].pages.first();
        const Page& again = d.t.preview.captured[2].pages.first();
        // Once the reprint mark is taken out, the two pages must agree in every text and in their
        // order.
        QStringList unmarked = again.texts();
        QVERIFY(unmarked.removeOne(QStringLiteral("（补打）")));
        QCOMPARE(unmarked, atDesk.texts());
        QCOMPARE(textOf(atDesk, "number"), QStringLiteral("No.2024000001"));
        // The reprint shows the number the booking already has and does not draw a new one.
        QCOMPARE(textOf(again, "number"), QStringLiteral("No.2024000001"));
        QVERIFY(atDesk.texts("reprint").isEmpty());
        QCOMPARE(textOf(again, "capitals"), QStringLiteral("壹仟壹佰玖拾玖元零壹分"));
    }

    void summaryOfTheBookingsShown() {
        Desk d;
        const struct {
            const char* day;
            const char* cls;
            const char* total;
            const char* refund;
        } rows[] = {{"2024-05-02", "大班", "1000.00", "200.00"},
                    {"2024-05-03", "小班", "-100.50", "900.50"},
                    {"2024-05-04", "大班", "0.01", "0"},
                    {"2024-04-04", "大班", "77.00", "0"}};
        // 保教费 is 1200 in every row whatever the total says, so the sums of totals and of items can
        // be told apart. The April row must not reach any report.
        for (const auto& r : rows)
            d.t.insert("幼儿收退费", {{"日期", r.day},
                                      {"班级名称", QString::fromUtf8(r.cls)},
                                      {"学号", "007"},
                                      {"学生姓名", "王明"},
                                      {"合计金额", r.total},
                                      {"保教费", "1200"},
                                      {"退费", r.refund}});
        TyesfForm& l = *d.w.yesf;
        QVERIFY(l.prepare());
        // Three reports from one window: all classes, 大班 alone, and 中班, which has no bookings.
        press(l, "SpeedButton4");
        l.ComboBox1->setCurrentText("大班");
        l.BitBtn1->click();
        press(l, "SpeedButton4");
        l.ComboBox1->setCurrentText("中班");
        l.BitBtn1->click();
        press(l, "SpeedButton4");
        QCOMPARE(d.t.preview.captured.size(), 3);

        const PageStore& all = d.t.preview.captured[0];
        QCOMPARE(all.title, QStringLiteral("幼儿收费退费报表"));
        const Page& p = all.pages.first();
        QCOMPARE(p.orientation(), QPageLayout::Portrait);
        QCOMPARE(textOf(p, "title"), QStringLiteral("幼儿收费退费报表"));
        QCOMPARE(textOf(p, "leftHeader"), QStringLiteral("班级名称：所有班级"));
        QCOMPARE(textOf(p, "rightHeader"), QStringLiteral("打印时间：2024-05-17  "));
        QCOMPARE(p.texts("header"),
                 (QStringList{"日期", "金额", "学号", "姓名", "管理", "保教", "保健", "体检", "伙食预交",
                              "生活用品", "书本", "伙食", "接送", "其它", "退费"}));
        const QList<QStringList> lines = p.detailRows();
        QCOMPARE(lines.size(), 3);
        // Fifteen columns on portrait paper, each value on one line of small type.
        for (const PageItem& i : p.itemsOf("detail"))
            if (i.kind == PageItem::Kind::Text) {
                QCOMPARE(i.fontPt, 7.5);
                QVERIFY2(i.lines.size() <= 1, qPrintable(i.text));
            }
        // An item of zero is left blank in a detail line, while the summary line below prints 0.00
        // for it.
        QCOMPARE(lines[1], (QStringList{"2024-05-03", "-100.50", "007", "王明", "", "1200.00", "", "", "", "",
                                        "", "", "", "", "900.50"}));
        // Adds up the printed texts rather than the stored values: 1000.00 - 100.50 + 0.01 =
        // 899.51.
        Money column;
        for (const QStringList& line : lines)
            column += *Money::parse(line[1]);
        QCOMPARE(column, Money::fromCents(89951));
        // The sum of the totals under 金额, each item's and the refunds' under their columns, and
        // the fees and refunds apart below.
        auto sums = [](const Page& page) {
            QStringList out;
            for (const PageItem& i : page.itemsOf("summary"))
                if (i.kind == PageItem::Kind::Text)
                    out << (i.column < 0 ? i.text : page.texts("header").value(i.column) + "=" + i.text);
            return out;
        };
        // Builds the same list for given sums. Only 保教 ever differs from 0.00 here, and the
        // QByteArray makes the test compare the characters instead of two pointers.
        auto expected = [](const char* total, const char* items, const char* refunds) {
            QStringList out{"合计金额：", QStringLiteral("金额=") + total};
            for (const char* item :
                 {"管理", "保教", "保健", "体检", "伙食预交", "生活用品", "书本", "伙食", "接送", "其它"})
                out << QString::fromUtf8(item) + "=" + (QByteArray(item) == "保教" ? items : "0.00");
            return out << QStringLiteral("退费=") + refunds;
        };
        // Three rows of 1200 give 3600.00, and 200.00 + 900.50 + 0 gives 1100.50. The first figure
        // adds the stored totals and is not the difference of the other two.
        QCOMPARE(sums(p), expected("899.51", "3600.00", "1100.50"));
        QCOMPARE(p.texts("note"), QStringList{"收费合计：3600.00    退费合计：1100.50"});

        const Page& big = d.t.preview.captured[1].pages.first();
        QCOMPARE(textOf(big, "leftHeader"), QStringLiteral("班级名称：大班"));
        QCOMPARE(big.detailRows().size(), 2);
        // The two rows of 大班: 1000.00 + 0.01, 2 × 1200 and 200.00 + 0.
        QCOMPARE(sums(big), expected("1000.01", "2400.00", "200.00"));
        QCOMPARE(big.texts("note"), QStringList{"收费合计：2400.00    退费合计：200.00"});

        const Page& none = d.t.preview.captured[2].pages.first();
        // A class without bookings still gets a full page with all its titles and sums of zero.
        QCOMPARE(none.detailRows().size(), 0);
        QCOMPARE(none.texts("header").size(), 15);
        QCOMPARE(sums(none), expected("0.00", "0.00", "0.00"));
        QCOMPARE(none.texts("note"), QStringList{"收费合计：0.00    退费合计：0.00"});
    }

    // A month where a hundred children paid 1,200.00 and ten were refunded 3,000.00: every amount,
    // date and student number on one line, the sum whole, right-aligned under "金额".
    void summaryPrintsEveryFigureWhole() {
        Desk d;
        for (int i = 0; i < 110; ++i) {
            const bool refund = i >= 100;
            // Days run from 01 to 17, so every row falls in the opening period. Row 7 carries
            // 88888.88, a wider amount than the rest, to strain its column.
            d.t.insert("幼儿收退费",
                       {{"日期", QStringLiteral("2024-05-%1").arg(1 + i % 17, 2, 10, QLatin1Char('0'))},
                        {"班级名称", "大班"},
                        {"学号", QString::number(202200001 + i % 100)},
                        {"学生姓名", "欧阳娜娜"},
                        {"合计金额", refund   ? "-3000.00"
                                     : i == 7 ? "88888.88"
                                              : "1200.00"},
                        {"保教费", refund   ? "0"
                                   : i == 7 ? "88888.88"
                                            : "1200"},
                        {"退费", refund ? "3000" : "0"}});
        }
        TyesfForm& l = *d.w.yesf;
        QVERIFY(l.prepare());
        press(l, "SpeedButton4");
        const PageStore& s = d.t.preview.captured.first();
        // No layout fault may be found on any page, whichever page a row lands on.
        QCOMPARE(printchecks::faults(s), QStringList());
        int rows = 0;
        for (const Page& p : s.pages) {
            rows += int(p.detailRows().size());
            for (const PageItem& i : p.itemsOf("detail"))
                if (i.kind == PageItem::Kind::Text) QVERIFY2(i.lines.size() <= 1, qPrintable(i.text));
        }
        // Counted over all the pages, so a row lost or repeated at a page break shows up.
        QCOMPARE(rows, 110);
        const Page& last = s.pages.last();
        // The sum of the totals, then each item's and the refunds' (保教 the fourth text, 退费 the last).
        const QStringList sums = last.texts("summary");
        // 99 × 1200 + 88888.88 = 207688.88 in fees, less 10 × 3000 in refunds, leaves 177688.88.
        QCOMPARE(sums.mid(0, 2), (QStringList{"合计金额：", "177688.88"}));
        // The label, the sum of the totals, ten items and the refunds make 13 texts.
        QCOMPARE(sums.size(), 13);
        QCOMPARE(sums.at(3), QStringLiteral("207688.88"));
        QCOMPARE(sums.last(), QStringLiteral("30000.00"));
        // The items' sums in one type, whole in their columns (faults() above).
        QSet<double> types;
        // Columns above 1 leave out the label and the sum under 金额, which may be set in another
        // size.
        for (const PageItem& i : last.itemsOf("summary"))
            if (i.kind == PageItem::Kind::Text && i.column > 1) types << i.fontPt;
        QCOMPARE(types.size(), 1);
        const PageItem amount = s.pages.first().itemsOf("header").at(2); // the box of "金额"
        for (const PageItem& i : last.itemsOf("summary"))
            if (i.kind == PageItem::Kind::Text && i.column == 1)
                QVERIFY(qAbs(i.rect.right() + 1 - amount.rect.right()) < 0.01);
    }

    void exportWritesTheBookingsShown() {
        Desk d;
        d.t.insert("幼儿收退费",
                   {{"日期", "2024-05-03"}, {"学生姓名", "甲"}, {"合计金额", "12.50"}, {"班级名称", "大班"}});
        // Dated in April and therefore not shown, so it must be missing from the file.
        d.t.insert("幼儿收退费", {{"日期", "2024-04-03"}, {"学生姓名", "乙"}, {"合计金额", 1}});
        TyesfForm& l = *d.w.yesf;
        QVERIFY(l.prepare());
        const QString path = d.t.folder() + "/fees.csv";
        // The file chooser's answer has to be in place before the press that asks for it.
        d.t.files.answers = {path};
        press(l, "SpeedButton5");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The byte order mark is dropped before splitting, as the first title would not match with
        // it in front.
        const QStringList lines =
            QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith("日期,合计金额,班级名称,学号,学生姓名,管理费"));
        // The empty field between the class and the name is the student number, which this row
        // does not have.
        QVERIFY2(lines[1].startsWith("2024-05-03,12.50,大班,,甲,"), qPrintable(lines[1]));
    }
};

TAZUVE_TEST(FeeListTest)

#include "tst_fee_list.moc"
