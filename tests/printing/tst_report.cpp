/*
 * Lays out reports and hand-placed pages and checks the result item by item: positions in
 * millimetres, texts by role, page breaks and sums. The table tests fill a book with fillBook, put
 * a Dataset over it, hand it with bookReport to layoutReport and read the returned pages. The
 * later tests render pages to an image or write them to PDF, and compare the text pdftotext
 * extracts with the text put in. Each test builds its own data, so none depends on rows left by
 * another.
 */
#include "PrintChecks.h"
#include "TestApp.h"
#include "TestMain.h"

#include "core/Dates.h"
#include "core/Money.h"
#include "data/Dataset.h"
#include "printing/FreeLayout.h"
#include "printing/PagePainter.h"
#include "printing/Report.h"
#include "printing/TKeltPreview.h"

#include <QFontMetricsF>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <memory>

namespace {

// [其它收支] rows: day i of 2024, item "项目i", amount i.05 (i = 1..n), every third remark empty.
void fillBook(TestApp& t, int n) {
    // No 编号 is given here, yet the tests count on row i getting number i: they update [编号]=3 and
    // look for the text in the third row. For i = 3 the row is 2024-01-03, 项目3, 收入, 3.05 and a
    // null remark.
    for (int i = 1; i <= n; ++i)
        t.insert(QStringLiteral("其它收支"),
                 {{"日期", dates::toText(QDate(2024, 1, 1).addDays(i - 1))},
                  {"收支项目", QStringLiteral("项目%1").arg(i)},
                  {"类型", i % 2 ? QStringLiteral("收入") : QStringLiteral("支出")},
                  {"金额", QVariant::fromValue(Money::fromCents(i * 100 + 5))},
                  {"备注", i % 3 ? QVariant(QStringLiteral("备注%1").arg(i)) : QVariant()}});
}

Report bookReport() {
    Report r;
    r.title = QStringLiteral("其它收支报表");
    r.leftHeader = QStringLiteral("打印时间：2024-05-17  ");
    r.rightHeader = QStringLiteral("单位：元");
    // The widths add up to 28 + 50 + 20 + 30 + 52 = 180 mm, exactly what A4 portrait leaves
    // between two margins of 15 mm. The tests address columns by position (1 is 收支项目, 3 is 金额, 4
    // is 备注), so reordering them changes what the tests must expect.
    r.columns = {
        {QStringLiteral("日期"), QStringLiteral("日期"), 28, Qt::AlignCenter, ReportColumn::Format::Date},
        {QStringLiteral("收支项目"), QStringLiteral("收支项目"), 50},
        {QStringLiteral("类型"), QStringLiteral("类型"), 20, Qt::AlignCenter},
        {QStringLiteral("金额"), QStringLiteral("金额"), 30, Qt::AlignRight | Qt::AlignVCenter,
         ReportColumn::Format::Money},
        {QStringLiteral("备注"), QStringLiteral("备注"), 52}};
    r.summaryCaption = QStringLiteral("合计");
    r.sumField = QStringLiteral("金额");
    return r;
}

// Takes the expected header from the report itself, so the header checks follow a change of
// columns.
QStringList captions(const Report& r) {
    QStringList c;
    for (const ReportColumn& col : r.columns)
        c << col.caption;
    return c;
}

// The closing "-" sends the text to standard output, which is read once the process has ended. If
// the program cannot be started the result is empty, so callers look for it first and skip the
// test when it is not there.
QString pdfText(const QString& path, const QStringList& options) {
    QProcess p;
    p.start("pdftotext", options + QStringList{path, "-"});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class ReportLayoutTest : public QObject {
    Q_OBJECT
private slots:
    // Collects the rows of all pages into one list and compares it with the book, so a row lost,
    // repeated or moved at a page break shows up.
    void manyRowsOnSeveralPages() {
        TestApp t;
        fillBook(t, 120);
        Dataset ds(t.dm.mainADOC, "book", "select * from [其它收支] order by [编号]");
        ds.open();
        // The cursor is put on a row in the middle because the layout has to walk through all the
        // rows and still leave the cursor where the caller had it.
        ds.moveTo(7);
        const Report r = bookReport();
        const PageStore s = layoutReport(r, ds);
        QCOMPARE(ds.recNo(), 7);

        QVERIFY(s.pageCount() >= 3);
        QList<QStringList> printed;
        QStringList summary;
        for (int p = 0; p < s.pageCount(); ++p) {
            const Page& page = s.pages.at(p);
            QCOMPARE(page.sizeMm, QSizeF(210, 297));
            QCOMPARE(page.texts("header"), captions(r));
            // The title and the two side headers stand on the first page only, while the column
            // captions and the page number are expected on every page.
            QCOMPARE(page.texts("title"), p == 0 ? QStringList{r.title} : QStringList{});
            QCOMPARE(page.texts("leftHeader"), p == 0 ? QStringList{r.leftHeader} : QStringList{});
            QCOMPARE(page.texts("rightHeader"), p == 0 ? QStringList{r.rightHeader} : QStringList{});
            QCOMPARE(page.texts("page"),
                     QStringList{QStringLiteral("第 %1 页 / 共 %2 页").arg(p + 1).arg(s.pageCount())});
            printed << page.detailRows();
            summary << page.texts("summary");
            // Everything inside the paper's margins; every cell text inside its own box.
            for (const PageItem& i : page.items) {
                // The paper less 15 mm on each side, with 0.1 mm of slack: 14.9 to 195.1 across
                // and 14.9 to 282.1 down.
                QVERIFY(QRectF(14.9, 14.9, 180.2, 267.2).contains(i.rect));
                if (i.kind == PageItem::Kind::Text && i.role == "detail")
                    QVERIFY(printchecks::boxAround(page, i));
            }
        }
        QCOMPARE(printed.size(), 120);
        Money printedSum;
        for (int i = 1; i <= 120; ++i) {
            const QStringList& row = printed.at(i - 1);
            // The same formulas as in fillBook, with the money and date already in their printed
            // form. A null remark is expected as an empty text, so the row still has five entries.
            QCOMPARE(
                row,
                (QStringList{dates::toText(QDate(2024, 1, 1).addDays(i - 1)), QStringLiteral("项目%1").arg(i),
                             QString::fromUtf8(i % 2 ? "收入" : "支出"), QStringLiteral("%1.05").arg(i),
                             i % 3 ? QStringLiteral("备注%1").arg(i) : QString()}));
            // Adding up the printed texts ties the summary to what the reader sees. The comparison
            // above has already fixed this text as "i.05", so the parse has a valid amount to work
            // on.
            printedSum += *Money::parse(row.at(3));
        }
        // The texts were gathered over all pages, so exactly two of them means that the summary is
        // printed once. The total is 1 + … + 120 = 7260 plus 120 times 0.05, which is 7266.00.
        QCOMPARE(summary, (QStringList{"合计", printedSum.toString()}));
        QCOMPARE(printedSum.toString(), QStringLiteral("7266.00"));
        // The summary sits on the last page, below the last row.
        QVERIFY(!s.pages.last().texts("summary").isEmpty());
    }

    void noRowsStillPrintsOnePage() {
        TestApp t;
        Dataset ds(t.dm.mainADOC, "book", "select * from [其它收支]");
        const Report r = bookReport();
        // The first round lays out an open dataset without rows, and the second a closed one,
        // since close() ends each round. Both must give the same single page with title, header
        // and a sum of 0.00.
        for (bool open : {true, false}) {
            if (open) ds.open();
            const PageStore s = layoutReport(r, ds);
            QCOMPARE(s.pageCount(), 1);
            const Page& p = s.pages.first();
            QCOMPARE(p.texts("title"), QStringList{r.title});
            QCOMPARE(p.texts("header"), captions(r));
            QVERIFY(p.detailRows().isEmpty());
            QCOMPARE(p.texts("summary"), (QStringList{"合计", "0.00"}));
            ds.close();
        }
    }

    // A running column adds its field up from the balance brought forward, line by line; further
    // sums stand under their own columns in the summary band; the note follows it, on the page
    // that has room for it.
    void runningColumnFurtherSumsAndANote() {
        TestApp t;
        fillBook(t, 4); // 1.05, 2.05, 3.05, 4.05
        // The amount is selected a second time under another name, so that a further sum can be
        // asked for on a field of its own while its total stays easy to check.
        Dataset ds(t.dm.mainADOC, "book", "select *,[金额] as [又一列] from [其它收支] order by [编号]");
        ds.open();
        Report r = bookReport(); // 日期, 收支项目, 类型, 金额, 备注
        ReportColumn balance = r.columns.at(3);
        balance.caption = QStringLiteral("余额");
        balance.running = true;
        r.columns.append(balance);
        // Copied from the amount column and not from the balance, so it prints plain amounts. The
        // balance is now column 5 and this one column 6.
        ReportColumn again = r.columns.at(3);
        again.caption = again.field = QStringLiteral("又一列");
        r.columns.append(again);
        r.runningFrom = Money::fromCents(-100);
        r.moreSums = {QStringLiteral("又一列")};
        r.note = QStringLiteral("期末余额：9.20");
        const PageStore s = layoutReport(r, ds);
        QList<QStringList> lines;
        for (const QStringList& row : s.pages.first().detailRows())
            lines << QStringList{row.at(3), row.at(5), row.at(6)};
        // The balance starts at -1.00, and each line adds its own amount before printing: -1.00 +
        // 1.05 = 0.05, then 0.05 + 2.05 = 2.10, then 5.15 and 9.20.
        QCOMPARE(lines, (QList<QStringList>{{"1.05", "0.05", "1.05"},
                                            {"2.05", "2.10", "2.05"},
                                            {"3.05", "5.15", "3.05"},
                                            {"4.05", "9.20", "4.05"}}));
        QStringList sums;
        for (const PageItem& i : s.pages.last().items)
            if (i.role == QStringLiteral("summary") && i.kind == PageItem::Kind::Text)
                sums << QStringLiteral("%1:%2").arg(i.column).arg(i.text);
        // The caption belongs to no column and carries -1. Columns 3 and 6 both add up to 10.20,
        // and the running column 5 gets no sum.
        QCOMPARE(sums, (QStringList{"-1:合计", "3:10.20", "6:10.20"}));
        QCOMPARE(s.pages.last().texts("note"), QStringList{"期末余额：9.20"});

        // A note that finds no room under the summary goes to the next page.
        TestApp full;
        fillBook(full, 120);
        Dataset many(full.dm.mainADOC, "book", "select * from [其它收支] order by [编号]");
        many.open();
        Report fit = bookReport();
        fit.note = QStringLiteral("期末余额");
        // The first page of the long report tells how many rows fit, so the test does not depend
        // on a fixed row height.
        const int perPage = int(layoutReport(fit, many).pages.first().detailRows().size());
        // Four lengths around a full page, from two rows fewer to one row more, cover the places
        // where the summary or the note has to move to the next page.
        for (int n = perPage - 2; n <= perPage + 1; ++n) {
            many.setFilter(Filter().add("编号", Condition::Op::Le, n));
            many.setFiltered(true);
            const PageStore p = layoutReport(fit, many);
            const Page& last = p.pages.last();
            QCOMPARE(last.texts("note"), QStringList{"期末余额"});
            // The note has to end at least 6 mm above the bottom margin: 297 - 15 - 6 = 276 mm.
            for (const PageItem& i : last.items)
                if (i.role == QStringLiteral("note")) QVERIFY(i.rect.bottom() <= 297 - 15 - 6 + 0.01);
        }
    }

    void onlyVisibleRowsInTheirOrder() {
        TestApp t;
        fillBook(t, 10);
        Dataset ds(t.dm.mainADOC, "book", "select * from [其它收支] order by [金额] desc");
        // The filter keeps the odd rows and the query sorts by amount downwards, so the report
        // must follow both. The sum covers the visible rows only: 9.05 + 7.05 + 5.05 + 3.05 + 1.05
        // = 25.25.
        ds.setFilter(Filter().addEq("类型", QStringLiteral("收入")));
        ds.setFiltered(true);
        ds.open();
        const PageStore s = layoutReport(bookReport(), ds);
        QStringList items;
        for (const QStringList& row : s.pages.first().detailRows())
            items << row.at(1);
        QCOMPARE(items, (QStringList{"项目9", "项目7", "项目5", "项目3", "项目1"}));
        QCOMPARE(s.pages.first().texts("summary").last(), QStringLiteral("25.25"));
    }

    void wideTablesShrinkAndLandscape() {
        TestApp t;
        fillBook(t, 3);
        Dataset ds(t.dm.mainADOC, "book", "select * from [其它收支]");
        ds.open();
        Report r = bookReport();
        // 360 mm is too wide for both papers, which leave 180 mm upright and 267 mm in landscape,
        // so the table must be shrunk each time.
        for (ReportColumn& c : r.columns)
            c.widthMm *= 2; // 360 mm of columns
        for (auto [paper, size] : {std::pair{Report::Paper::A4Portrait, QSizeF(210, 297)},
                                   std::pair{Report::Paper::A4Landscape, QSizeF(297, 210)}}) {
            r.paper = paper;
            const Page p = layoutReport(r, ds).pages.first();
            QCOMPARE(p.sizeMm, size);
            double left = 1e9, right = 0;
            for (const PageItem& i : p.itemsOf("header")) {
                left = qMin(left, i.rect.left());
                right = qMax(right, i.rect.right());
            }
            // After shrinking, the table fills the width between the margins: its right edge is at
            // 195 mm in portrait and at 282 mm in landscape.
            QVERIFY(left >= 14.99);
            QVERIFY(qAbs(right - (size.width() - 15)) < 0.01);
        }
    }

    // A text too long for its cell wraps inside the cell and makes the line taller; the next cell
    // starts where the box ends.
    void longTextWrapsInsideItsCell() {
        TestApp t;
        fillBook(t, 2);
        t.dm.mainADOC.exec(
            "update [其它收支] set [收支项目]=:x where [编号]=1",
            {{"x", QStringLiteral("一个很长很长的收支项目名称，一行肯定放不下，要折到下一行里去；"
                                  "整张纸那么宽也放不下，所以一定要折行")}});
        Dataset ds(t.dm.mainADOC, "book", "select * from [其它收支] order by [编号]");
        ds.open();
        // The page is copied, because the store returned by layoutReport is gone at the end of
        // this statement.
        const Page p = layoutReport(bookReport(), ds).pages.first();
        QList<PageItem> cells = p.itemsOf("detail");
        // These pointers lead into cells, which therefore must stay alive and unchanged until the
        // last check.
        QList<const PageItem*> texts;
        for (const PageItem& i : cells)
            if (i.kind == PageItem::Kind::Text) texts << &i;
        // Both rows have a remark, so each gives five texts: 1 is the item of the first row, 2 its
        // neighbour to the right, and 5 starts the second row.
        const PageItem* longCell = texts.at(1);
        QVERIFY(longCell->wrap);
        QVERIFY(longCell->rect.height() > 7);
        QVERIFY(printing::textHeightMm(longCell->text, longCell->fontPt, false, longCell->rect.width()) <=
                longCell->rect.height() + 0.01);
        QCOMPARE(texts.at(0)->rect.height(), longCell->rect.height()); // the whole line grows
        QVERIFY(texts.at(2)->rect.left() >= longCell->rect.right());
        QVERIFY(texts.at(5)->rect.top() >= longCell->rect.bottom()); // second row below
    }

    // Nothing is cut off: a six-line remark prints all six lines inside its grown box, and a text
    // longer than a page continues over the next pages with every line printed once, in order.
    void rowsGrowAndContinue() {
        TestApp t;
        fillBook(t, 40);
        // Each line is short enough for the 52 mm remark column, so the laid out lines must equal
        // these lists one for one, without extra breaks.
        QStringList six;
        for (int i = 1; i <= 6; ++i)
            six << QStringLiteral("第%1行备注").arg(i);
        QStringList long_;
        for (int i = 1; i <= 90; ++i)
            long_ << QStringLiteral("长备注第%1行").arg(i);
        t.dm.mainADOC.exec("update [其它收支] set [备注]=:x where [编号]=3", {{"x", six.join('\n')}});
        t.dm.mainADOC.exec("update [其它收支] set [备注]=:x where [编号]=30", {{"x", long_.join('\n')}});
        Dataset ds(t.dm.mainADOC, "book", "select * from [其它收支] order by [编号]");
        ds.open();
        const PageStore s = layoutReport(bookReport(), ds);

        QStringList remark3, remark30;
        QList<int> rowsSeen; // rows per page, in order
        int pagesOf30 = 0;
        for (const Page& p : s.pages) {
            bool has30 = false;
            QCOMPARE(p.texts("header"), captions(bookReport()));
            for (const PageItem& i : p.itemsOf("detail")) {
                if (i.kind != PageItem::Kind::Text) continue;
                // Counts the pieces of rows, not their texts. A piece begins where the row number
                // changes or where column 0 comes round again, which is how a row continued on a
                // new page is counted once more.
                if (rowsSeen.isEmpty() || rowsSeen.last() != i.row || i.column == 0) rowsSeen << i.row;
                // Rows are numbered from 0 in the items, so the row with 编号 30 is 29 here and the
                // one with 编号 3 is 2.
                has30 = has30 || i.row == 29;
                const PageItem* box = printchecks::boxAround(p, i);
                QVERIFY(box);
                QVERIFY(box->rect.bottom() <= 282.01);
                // Laid out lines fit their box.
                QVERIFY(i.lines.size() * printing::linePitchMm(i.fontPt) <= i.rect.height() + 0.01);
                // The box checks above apply to every column; from here on only the remark is
                // collected.
                if (i.column != 4) continue;
                if (i.row == 2) remark3 << i.lines;
                if (i.row == 29) remark30 << i.lines;
            }
            pagesOf30 += has30;
        }
        QCOMPARE(remark3, six);
        QCOMPARE(remark30, long_);
        // Row 30 starts on the page where row 29 ends and continues over the next pages.
        QCOMPARE(pagesOf30, 3);
        // 40 rows, plus two more pieces because row 30 spreads over three pages. The set below
        // then shows that all 40 rows are present.
        QCOMPARE(rowsSeen.size(), 40 + 2);
        QCOMPARE(QSet<int>(rowsSeen.begin(), rowsSeen.end()).size(), 40);
    }

    // The pages laid out again for landscape paper: the same rows, wider table, fewer pages.
    void relayoutForAnotherPaper() {
        TestApp t;
        fillBook(t, 120);
        Dataset ds(t.dm.mainADOC, "book", "select * from [其它收支] order by [编号]");
        ds.open();
        Report r = bookReport();
        // 180 mm times 1.4 is 252 mm, more than the 180 mm of portrait but within the 267 mm of
        // landscape.
        for (ReportColumn& c : r.columns)
            c.widthMm *= 1.4; // wider than portrait paper: shrunk there, full width in landscape
        const PageStore portrait = layoutReport(r, ds);
        // The store carries a function that lays the same report out for another paper size. The
        // new store must carry one too, so that the paper can be changed again.
        QVERIFY(portrait.relayout);
        ds.close(); // laying out again needs no dataset
        const PageStore landscape = portrait.relayout(QSizeF(297, 210));
        QCOMPARE(landscape.title, portrait.title);
        QVERIFY(landscape.relayout);
        // The rows are joined over all pages before comparing, since the two papers break their
        // pages at different rows.
        QList<QStringList> a, b;
        for (const Page& p : portrait.pages)
            a << p.detailRows();
        for (const Page& p : landscape.pages) {
            QCOMPARE(p.sizeMm, QSizeF(297, 210));
            b << p.detailRows();
        }
        QCOMPARE(b, a);
        // Landscape paper is 210 mm high instead of 297, so fewer rows fit on a page and the same
        // 120 rows need more pages.
        QVERIFY(landscape.pageCount() > portrait.pageCount());
        const PageItem first = landscape.pages.first().itemsOf("header").first();
        // At full width the first column keeps its 28 × 1.4 = 39.2 mm, which shows that the widths
        // are taken from the report and not from the shrunk portrait table.
        QCOMPARE(first.rect.width(), r.columns.first().widthMm);
        QCOMPARE(landscape.pages.last().texts("summary"), portrait.pages.last().texts("summary"));
    }

    void freeLayoutReceipt() {
        FreeLayout f(FreeLayout::receiptSize());
        // The call returns the item just added, and its role is set through that reference. Roles
        // are how the checks find items later.
        f.text({10, 8, 190, 10}, QStringLiteral("收费收据"), 16, true, Qt::AlignCenter).role = "title";
        f.cell({10, 30, 40, 8}, QStringLiteral("姓名")).role = "label";
        f.line({10, 80}, {200, 80});
        QImage photo(30, 40, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so it is filled before use.
        photo.fill(Qt::red);
        f.image({160, 20, 30, 40}, photo);
        const PageStore s = f.store(QStringLiteral("收费收据"));
        QCOMPARE(s.pageCount(), 1);
        const Page& p = s.pages.first();
        QCOMPARE(p.sizeMm, QSizeF(210, 93));
        QCOMPARE(p.orientation(), QPageLayout::Landscape);
        QCOMPARE(p.texts(), (QStringList{"收费收据", "姓名"}));
        // A cell's text sits inside its frame, 1 mm in from the left and right and 0.4 mm from top
        // and bottom: 40 by 8 mm leaves 38 by 7.2 mm.
        QCOMPARE(p.itemsOf("label").first().rect, QRectF(11, 30.4, 38, 7.2));
        // The picture lands in its box.
        const QImage img = printing::renderPage(p, 100);
        QCOMPARE(img.size(), QSize(827, 366));
        // The point (175, 40) mm is the centre of the picture's box. At 100 dpi that is pixel
        // (689, 157).
        QCOMPARE(QColor(img.pixel(qRound(175 / 25.4 * 100), qRound(40 / 25.4 * 100))), QColor(Qt::red));
    }

    // The PDF carries the Chinese text (fonts embedded, text extractable) with one page per page.
    void pdfFile() {
        TestApp t;
        fillBook(t, 60);
        Dataset ds(t.dm.mainADOC, "book", "select * from [其它收支] order by [编号]");
        ds.open();
        const PageStore s = layoutReport(bookReport(), ds);
        const QString path = t.folder() + "/book.pdf";
        // writePdf returns an empty string on success and a message on failure, as the last check
        // of this test expects for a folder that does not exist.
        QCOMPARE(printing::writePdf(s, path), QString());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext is not installed");
        const QString text = pdfText(path, {"-layout"});
        QVERIFY(text.contains("其它收支报表"));
        QVERIFY(text.contains("项目60"));
        // pdftotext ends each page with a form feed, so their number is the number of pages.
        QCOMPARE(text.count(QChar('\f')), s.pageCount());

        QVERIFY(!printing::writePdf(s, t.folder() + "/no/such/folder/x.pdf").isEmpty());
    }

    // Every character extracts as itself: the font draws 人 and the radical ⼈ (and 女 民 长 门 大
    // 小 一 十 and theirs) with one glyph, and a space like a tab.
    void pdfTextIsThePrintedText() {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext is not installed");
        const QStringList lines{QStringLiteral("介绍人 女 民 长 门 大 小 一 十"),
                                QStringLiteral("幼儿园 收费 合计 2024-05-17 12.30"),
                                QStringLiteral("父亲电话 母亲单位 住宅电话")};
        PageStore s;
        // The third page repeats the first.
        for (bool bold : {false, true, false}) {
            FreeLayout f;
            for (int i = 0; i < lines.size(); ++i)
                f.text(QRectF(20, 20 + i * 15, 170, 10), lines.at(i), 12, bold);
            s.pages << f.page();
        }
        // Drawn again, a line looks the same.
        const QImage fresh = printing::renderPage(s.pages.at(0), 120);
        // The first page is rendered before the third, so anything kept from the earlier drawing
        // would show as a difference between the two images.
        QCOMPARE(printing::renderPage(s.pages.at(2), 120), fresh);
        QTemporaryDir dir;
        const QString path = dir.filePath("text.pdf");
        QCOMPARE(printing::writePdf(s, path), QString());
        // The raw mode keeps the order in which the text was drawn. The form feed at a page's end
        // sticks to the first line of the next page, so it is removed from every line, and lines
        // left empty are dropped.
        QStringList got = pdfText(path, {"-raw"}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        got.removeAll(QStringLiteral("\f"));
        for (QString& l : got)
            l = l.remove(QLatin1Char('\f')).trimmed();
        got.removeAll(QString());
        QCOMPARE(got, lines + lines + lines);
    }

    // Whatever a cell prints comes back out of the PDF as itself, whether the preview's "打印"
    // wrote it through the printer or the file was written directly: digits after Latin letters
    // were once drawn with glyphs that no reader could name ("A001" read "A").
    void pdfTextOfMixedTexts_data() {
        // A new text must fit on one line of 170 mm at 10.5 pt bold and must not begin or end with
        // a space, because the test expects one trimmed line for each cell.
        QTest::addColumn<QString>("text");
        QTest::newRow("Chinese") << QStringLiteral("幼儿收费退费报表");
        QTest::newRow("student number with a letter") << QStringLiteral("A001");
        QTest::newRow("nine digits") << QStringLiteral("202200019");
        QTest::newRow("amount") << QStringLiteral("-88888.88");
        QTest::newRow("telephone") << QStringLiteral("Tel: 025-52000000");
        QTest::newRow("Latin after Chinese") << QStringLiteral("王小明Wang 3班 No.12");
        QTest::newRow("full-width punctuation") << QStringLiteral("（备注）：“好”，《书》。");
        QTest::newRow("ASCII punctuation") << QStringLiteral("a,b.c;d:e!f?(x)[y]{z}/@#$%&*_+=~'");
        QTest::newRow("full-width Latin and digits") << QStringLiteral("ＡＢＣ１２３ｘｙｚ");
        QTest::newRow("ideographs sharing a radical's glyph") << QStringLiteral("介绍人 女 长 门");
    }
    void pdfTextOfMixedTexts() {
        QFETCH(QString, text);
        if (QStandardPaths::findExecutable("pdftotext").isEmpty()) QSKIP("pdftotext is not installed");
        // The fee summary's small cell type and the receipt's bold type.
        FreeLayout f;
        f.cell(QRectF(20, 20, 170, 6), text, 7.5, false, Qt::AlignLeft | Qt::AlignVCenter);
        f.cell(QRectF(20, 40, 170, 8), text, 10.5, true, Qt::AlignRight | Qt::AlignVCenter);
        const PageStore s = f.store(QStringLiteral("文字"));
        QTemporaryDir dir;
        const QString written = dir.filePath("written.pdf"), printed = dir.filePath("printed.pdf");
        QCOMPARE(printing::writePdf(s, written), QString());
        TKeltPreview preview(s);
        // Format and file name are set before the click, so that the button's own way of printing
        // ends in a PDF that can be read back.
        preview.printer().setOutputFormat(QPrinter::PdfFormat);
        preview.printer().setOutputFileName(printed);
        preview.ToolButton11->click();
        for (const QString& path : {written, printed}) {
            QStringList got = pdfText(path, {"-raw"}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            for (QString& l : got)
                l = l.remove(QLatin1Char('\f')).trimmed();
            got.removeAll(QString());
            // Both cells hold the same text, the small one first, so each file must give it
            // exactly twice.
            QCOMPARE(got, (QStringList{text, text}));
        }
    }
};

TAZUVE_TEST(ReportLayoutTest)
#include "tst_report.moc"
