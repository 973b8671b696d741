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

// A temporary table of text columns c0, c1, … holding the rows, and a dataset over it in order.
std::unique_ptr<Dataset> textRows(TestApp& t, const QList<QStringList>& rows) {
    const int n = rows.isEmpty() ? 0 : int(rows.first().size());
    QStringList cols, params;
    for (int c = 0; c < n; ++c) {
        cols << QStringLiteral("c%1 TEXT").arg(c);
        params << QStringLiteral(":v%1").arg(c);
    }
    t.dm.mainADOC.exec(
        QStringLiteral("create temp table rows (k INTEGER PRIMARY KEY, %1)").arg(cols.join(',')));
    for (const QStringList& row : rows) {
        QVariantMap v;
        for (int c = 0; c < n; ++c)
            v.insert(QStringLiteral("v%1").arg(c), row.at(c));
        t.dm.mainADOC.exec(QStringLiteral("insert into rows values (null, %1)").arg(params.join(',')), v);
    }
    auto ds = std::make_unique<Dataset>(t.dm.mainADOC, "rows", "select * from rows order by k");
    ds->open();
    return ds;
}

Report textReport(Report::Paper paper, double pt, const QStringList& captions, const QList<double>& widths) {
    Report r;
    r.paper = paper;
    r.title = QStringLiteral("报表");
    r.cellPt = pt;
    for (int c = 0; c < captions.size(); ++c)
        r.columns.append({captions.at(c), QStringLiteral("c%1").arg(c), widths.at(c),
                          Qt::AlignRight | Qt::AlignVCenter, ReportColumn::Format::Text});
    return r;
}

} // namespace

// How wide the report's columns are laid out: figures whole, the sum beside its caption, words
// wrapped, the measure of a text as it prints.
class ReportColumnsTest : public QObject {
    Q_OBJECT
private slots:
    // Amounts, dates, student numbers and telephone numbers print whole on one line: the columns
    // take the width of the widest text of all pages (a figure on the last page widens its column
    // on the first), and where the page cannot hold every figure the type shrinks in half points,
    // only as far as it must.
    void figuresAreNeverBroken_data() {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<double>("pt");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<double>>("widths");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QStringList>("last"); // the last row, with the widest figures
        QTest::addColumn<bool>("shrinks");
        QTest::newRow("fifteen narrow amount columns")
            << false << 7.5
            << QStringList{"日期",     "金额",     "学号", "姓名", "管理", "保教", "保健", "体检",
                           "伙食预交", "生活用品", "书本", "伙食", "接送", "其它", "退费"}
            << QList<double>{15.8, 14,   15.4, 11.6, 10.4, 12.6, 10.4, 10.4,
                             12.6, 12.6, 10.4, 12.6, 10.4, 10.4, 10.4}
            << QStringList{"2024-05-17", "-1800.00", "202200019", "王小明",  "100.00",
                           "1200.00",    "0.00",     "0.00",      "1200.00", "300.00",
                           "0.00",       "1200.00",  "0.00",      "0.00",    "3000.00"}
            << QStringList{"2024-05-31", "91088.88", "A001", "欧阳娜娜", "100.00", "88888.88", "0.00", "0.00",
                           "1200.00",    "300.00",   "0.00", "1200.00",  "0.00",   "0.00",     "0.00"}
            << false;
        QTest::newRow("nine-digit numbers and telephones")
            << false << 10.0 << QStringList{"学号",     "姓名",     "班级名称", "性别",    "月龄",
                                            "出生年月", "入学年月", "家庭住址", "住宅电话"}
            << QList<double>{18, 18, 20, 10, 10, 21, 21, 36, 30}
            << QStringList{"202200019",   "王小明",     "大一班",     "男",
                           "58",          "2019-03-01", "2022-09-01", "幸福路3号12栋1203室",
                           "025-52000000"}
            << QStringList{"202200020",  "欧阳娜娜",  "大一班",           "女", "61", "2019-01-30",
                           "2022-09-01", "幸福路3号", "0571-88886666-123"}
            << false;
        QTest::newRow("landscape examination")
            << true << 10.0
            << QStringList{"学号",     "学生姓名", "出生日期", "体检时间", "身高",  "体重", "左眼视力",
                           "右眼视力", "牙齿数",   "龋齿数",   "听力",     "心脏",  "腹部", "肝功能",
                           "血色素",   "肺部",     "胸透",     "淋巴结",   "扁桃体"}
            << QList<double>{15,   18,   22,   22,   11,   11,   12,   12,   11,  11,
                             13.5, 13.5, 13.5, 13.5, 13.5, 13.5, 13.5, 13.5, 13.5}
            << QStringList{"202200019", "王小明", "2019-03-01", "2024-05-17", "112.5", "20.35", "5.0",
                           "4.9",       "20",     "0",          "正常",       "正常",  "正常",  "正常",
                           "120",       "正常",   "正常",       "正常",       "正常"}
            << QStringList{"202200020", "欧阳娜娜", "2019-01-30", "2024-05-17", "108",  "18.5", "5.1",
                           "5.1",       "20",       "2",          "正常",       "正常", "正常", "正常",
                           "118",       "正常",     "正常",       "正常",       "正常"}
            << false;
        QTest::newRow("more figures than the page holds at 10 pt")
            << false << 10.0 << QStringList(10, QStringLiteral("号码")) << QList<double>(10, 18)
            << QStringList(10, QStringLiteral("1234567890")) << QStringList(10, QStringLiteral("12345678901"))
            << true;
    }
    void figuresAreNeverBroken() {
        QFETCH(bool, landscape);
        QFETCH(double, pt);
        QFETCH(QStringList, captions);
        QFETCH(QList<double>, widths);
        QFETCH(QStringList, row);
        QFETCH(QStringList, last);
        QFETCH(bool, shrinks);
        TestApp t;
        const auto ds = textRows(t, QList<QStringList>(70, row) << last);
        const Report r = textReport(landscape ? Report::Paper::A4Landscape : Report::Paper::A4Portrait, pt,
                                    captions, widths);
        const PageStore s = layoutReport(r, *ds);
        QVERIFY(s.pageCount() >= 2);
        QCOMPARE(printchecks::faults(s), QStringList());
        const QSizeF paper = r.pageSizeMm();
        QList<QRectF> header;
        for (const PageItem& i : s.pages.first().itemsOf("header"))
            if (i.kind == PageItem::Kind::Box) header << i.rect;
        double printed = 0;
        for (const Page& p : s.pages) {
            for (const PageItem& i : p.items)
                QVERIFY(QRectF(14.99, 14.99, paper.width() - 29.98, paper.height() - 29.98).contains(i.rect));
            QList<QRectF> h;
            for (const PageItem& i : p.itemsOf("header"))
                if (i.kind == PageItem::Kind::Box)
                    h << i.rect.translated(0, header.first().top() - i.rect.top());
            QCOMPARE(h, header); // the same columns on every page
            for (const PageItem& i : p.itemsOf("detail"))
                if (i.kind == PageItem::Kind::Text) printed = i.fontPt;
        }
        // Every line one line high: nothing wraps.
        for (const QStringList& texts : s.pages.first().detailRows())
            QCOMPARE(texts, row);
        QCOMPARE(s.pages.last().detailRows().last(), last);
        if (!shrinks) {
            QCOMPARE(printed, pt);
            return;
        }
        // Smaller by half points, and no smaller than it must: half a point more would not hold them.
        QVERIFY(printed < pt && printed >= 6);
        QCOMPARE(std::fmod(pt - printed, 0.5), 0.0);
        double need = 0;
        for (const QString& f : last)
            need += printing::textWidthMm(f, printed + 0.5, false) + 2;
        QVERIFY(need > paper.width() - 30);
    }

    // The sum gets a cell as wide as its figure, right-aligned under its column, with its caption
    // whole beside it; when the figures cannot be held even at 6 pt, the table still keeps to the page.
    void sumHoldsItsFigure() {
        TestApp t;
        const QStringList row{"2024-05-17", "1200.00", "202200019", "王小明", "0.00", "0.00"};
        const auto ds = textRows(t, QList<QStringList>(100, row));
        Report r =
            textReport(Report::Paper::A4Portrait, 7.5, {"日期", "金额", "学号", "姓名", "管理", "保教"},
                       {15.8, 14, 15.4, 11.6, 10.4, 12.6});
        r.summaryCaption = QStringLiteral("合计金额：");
        r.sumField = QStringLiteral("c1");
        const PageStore s = layoutReport(r, *ds);
        QCOMPARE(printchecks::faults(s), QStringList());
        const Page& p = s.pages.last();
        QCOMPARE(p.texts("summary"), (QStringList{"合计金额：", "120000.00"}));
        QRectF sumBox, captionBox;
        const QList<PageItem> heads = s.pages.first().itemsOf("header"); // box, text, box, text …
        const QRectF column = heads.at(2).rect;
        QCOMPARE(heads.at(3).text, QStringLiteral("金额"));
        for (const PageItem& i : p.itemsOf("summary")) {
            if (i.kind != PageItem::Kind::Text) continue;
            const PageItem* box = printchecks::boxAround(p, i);
            QVERIFY(box);
            (i.text == QStringLiteral("合计金额：") ? captionBox : sumBox) = box->rect;
            QCOMPARE(i.lines, QStringList{i.text});
        }
        QVERIFY(qAbs(sumBox.right() - column.right()) < 0.01);
        QVERIFY(sumBox.width() > column.width()); // the sum is wider than the amounts above it
        QVERIFY(printing::textWidthMm(QStringLiteral("120000.00"), 7.5, true) + 2 <= sumBox.width() + 0.01);
        QVERIFY(qAbs(captionBox.right() - sumBox.left()) < 0.01);
        QCOMPARE(captionBox.left(), heads.at(0).rect.left());

        // Thirty figures of twenty digits: no type holds them; the smallest does what it can.
        TestApp u;
        const QStringList wide(30, QStringLiteral("12345678901234567890"));
        const auto many = textRows(u, {wide});
        const PageStore tight = layoutReport(
            textReport(Report::Paper::A4Portrait, 10, QStringList(30, "号"), QList<double>(30, 6)), *many);
        for (const PageItem& i : tight.pages.first().items) {
            QVERIFY(QRectF(14.99, 14.99, 180.02, 267.02).contains(i.rect));
            if (i.role == "detail" && i.kind == PageItem::Kind::Text) QCOMPARE(i.fontPt, 6.0);
        }
    }

    // Names, addresses and remarks still wrap; the figures beside them stay whole.
    void wordsStillWrap() {
        TestApp t;
        const QString address =
            QStringLiteral("浙江省杭州市西湖区文三路幸福小区3号楼12单元1203室（近学院路口）");
        const QStringList row{"202200019", "王小明", address, "025-52000000", address + address};
        const auto ds = textRows(t, {row, row});
        const PageStore s =
            layoutReport(textReport(Report::Paper::A4Portrait, 10,
                                    {"学号", "姓名", "家庭住址", "电话", "备注"}, {20, 18, 50, 30, 72}),
                         *ds);
        QCOMPARE(printchecks::faults(s), QStringList());
        QList<int> lines;
        for (const PageItem& i : s.pages.first().itemsOf("detail"))
            if (i.kind == PageItem::Kind::Text && i.row == 0) lines << int(i.lines.size());
        QCOMPARE(lines.mid(0, 2), (QList<int>{1, 1}));
        QVERIFY(lines.at(2) > 1 && lines.at(4) > 1);
        QCOMPARE(lines.at(3), 1);
    }

    // Text is measured by its characters' advances; what the painter sets (shaped) is as wide.
    void measuringMatchesSetting() {
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(qRound(1200 / 0.0254));
        device.setDotsPerMeterY(qRound(1200 / 0.0254));
        for (const QString& t : {QStringLiteral("介绍人信息报表"), QStringLiteral("幸福路3号12栋1203室"),
                                 QStringLiteral("025-52000000"), QStringLiteral("WAVE Type, 2024-05-17"),
                                 QStringLiteral("（备注）：“好”。")})
            for (bool bold : {false, true}) {
                const QFontMetricsF fm(printing::pageFont(10, bold), &device);
                const double shaped = fm.horizontalAdvance(t) / (1200 / 25.4);
                QVERIFY2(qAbs(printing::textWidthMm(t, 10, bold) - shaped) <= shaped * 0.01, qPrintable(t));
            }
        // Chinese breaks anywhere but keeps its punctuation off the start of a line; Latin words
        // break at spaces; a word longer than the line breaks where it must.
        const double em = 10 * 25.4 / 72;
        QCOMPARE(printing::breakLines(QStringLiteral("一二三四，五六"), 10, false, false, 4.2 * em),
                 (QStringList{"一二三", "四，五六"}));
        QCOMPARE(printing::breakLines(QStringLiteral("Ab Cd Ef"), 10, false, false,
                                      printing::textWidthMm(QStringLiteral("Ab Cd"), 10, false) + 0.1),
                 (QStringList{"Ab Cd", "Ef"}));
        const QStringList phone = printing::breakLines(QStringLiteral("025-52000000"), 10, false, false, 12);
        QVERIFY(phone.size() > 1);
        QCOMPARE(phone.join(QString()), QStringLiteral("025-52000000"));
    }

    void cellTexts_data() {
        using F = ReportColumn::Format;
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("money") << QVariant::fromValue(Money::fromCents(120050)) << int(F::Auto) << "1200.50";
        QTest::newRow("zero money") << QVariant::fromValue(Money()) << int(F::Auto) << "0.00";
        QTest::newRow("negative money")
            << QVariant::fromValue(Money::fromCents(-5)) << int(F::Money) << "-0.05";
        QTest::newRow("money from text") << QVariant("12.3") << int(F::Money) << "12.30";
        QTest::newRow("date") << QVariant(QDate(2024, 5, 7)) << int(F::Auto) << "2024-05-07";
        QTest::newRow("date from text") << QVariant("2024-5-7") << int(F::Date) << "2024-05-07";
        QTest::newRow("null") << QVariant() << int(F::Money) << "";
        QTest::newRow("yes") << QVariant(true) << int(F::Auto) << "是";
        QTest::newRow("integer") << QVariant(qlonglong(42)) << int(F::Integer) << "42";
        QTest::newRow("text kept") << QVariant("abc") << int(F::Money) << "abc";
    }
    void cellTexts() {
        QFETCH(QVariant, value);
        QFETCH(int, format);
        QFETCH(QString, text);
        QCOMPARE(reportText(value, ReportColumn::Format(format)), text);
    }
};

TAZUVE_TEST(ReportColumnsTest)
#include "tst_report_columns.moc"
