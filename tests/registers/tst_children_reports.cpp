#include "PrintChecks.h"
#include "TestMain.h"
#include "tst_children_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "printing/TextFit.h"
#include "registers/ChildReports.h"
#include "ui/DateEdit.h"

namespace {

QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

const QStringList kHeadings{"学号",     "姓名",     "班级名称", "性别",    "月龄",
                            "出生年月", "入学年月", "家庭住址", "住宅电话"};

} // namespace

class ChildrenReportsTest : public QObject {
    Q_OBJECT
private slots:
    void basicReportListsWhatTheRegisterShows() {
        Kids k;
        k.classes({s("小班"), s("大班")});
        k.child(s("小明"), s("大班"),
                {{s("学号"), "001"},
                 {s("性别"), s("男")},
                 {s("月龄"), 60},
                 {s("出生年月"), "2019-05-01"},
                 {s("家庭住址"), s("幸福路3号")},
                 {s("住宅电话"), "5551234"}});
        k.child(s("小红"), s("小班"), {{s("学号"), "002"}});
        k.child(s("小刚"), s("大班"), {{s("学号"), "003"}});
        TyedaForm& f = *k.w.yeda;
        QVERIFY(f.prepare());
        f.ComboBox1->setCurrentText(s("大班"));
        f.BitBtn1->click();
        f.findChild<QToolButton*>("SpeedButton4")->click();

        QCOMPARE(k.t.preview.captured.size(), 1);
        const PageStore& store = k.t.preview.captured.first();
        QCOMPARE(store.title, s("幼儿基本情况报表"));
        QCOMPARE(store.pageCount(), 1);
        const Page& p = store.pages.first();
        QCOMPARE(p.texts("title"), QStringList{s("幼儿基本情况")});
        QCOMPARE(p.texts("rightHeader"), QStringList{s("打印时间：2024-05-17  ")});
        QCOMPARE(p.texts("header"), kHeadings);
        const QList<QStringList> rows = p.detailRows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0), (QStringList{"001", s("小明"), s("大班"), s("男"), "60", "2019-05-01", "",
                                          s("幸福路3号"), "5551234"}));
        QCOMPARE(rows.at(1).at(1), s("小刚"));
        QVERIFY(p.sizeMm.width() < p.sizeMm.height()); // A4 portrait
        QVERIFY(p.itemsOf("page").isEmpty());          // and no page footer
    }

    // Nine-digit student numbers and telephone numbers print whole: each child one line high.
    void basicReportKeepsNumbersWhole() {
        Kids k;
        k.classes({s("大一班")});
        for (int i = 0; i < 60; ++i)
            k.child(s("欧阳娜娜"), s("大一班"),
                    {{s("学号"), QString::number(202200001 + i)},
                     {s("性别"), s("女")},
                     {s("月龄"), 58},
                     {s("出生年月"), "2019-03-01"},
                     {s("入学年月"), "2022-09-01"},
                     {s("家庭住址"), s("幸福路3号12栋1203室")},
                     {s("住宅电话"), i % 2 ? "025-52000000" : "13812345678"}});
        TyedaForm& f = *k.w.yeda;
        QVERIFY(f.prepare());
        f.SpeedButton4Click();
        const PageStore& store = k.t.preview.captured.first();
        QCOMPARE(printchecks::faults(store), QStringList());
        for (const Page& p : store.pages)
            for (const PageItem& i : p.itemsOf("detail"))
                if (i.kind == PageItem::Kind::Text)
                    QCOMPARE(i.lines.size(), qsizetype(i.text.isEmpty() ? 0 : 1));
    }

    void emptyRegisterPrintsTitleAndHeadings() {
        Kids k;
        TyedaForm& f = *k.w.yeda;
        QVERIFY(f.prepare());
        f.SpeedButton4Click();
        QCOMPARE(k.t.preview.captured.size(), 1);
        const Page& p = k.t.preview.captured.first().pages.first();
        QCOMPARE(p.texts("title"), QStringList{s("幼儿基本情况")});
        QCOMPARE(p.texts("header"), kHeadings);
        QVERIFY(p.detailRows().isEmpty());
    }

    void cardFromUnsavedEditorShowsWhatWasTyped() {
        Kids k;
        k.classes({s("大班")});
        k.t.insert(s("介绍人"), {{s("姓名"), s("王老师")}});
        const QString photo = k.t.folder() + "/child.png";
        QImage img(90, 120, QImage::Format_RGB32);
        img.fill(QColor(200, 120, 40));
        QVERIFY(img.save(photo));

        TyedaForm& f = *k.w.yeda;
        QVERIFY(f.prepare());
        k.t.files.answers = {photo};
        k.t.modal.then([](QDialog& d) {
            auto& e = static_cast<TyedasForm&>(d);
            e.Edit1->setText(" 007 ");
            e.Edit2->setText(QString::fromUtf8(" 小明"));
            e.ComboBox1->setCurrentText(QString::fromUtf8("男"));
            e.Edit3->setText(QString::fromUtf8("幸福路3号"));
            e.DateEdit1->setText("2019-5-1"); // as shown, not yet normalised
            e.Edit7->setText(QString::fromUtf8("李芳"));
            e.ComboBox3->setCurrentText(QString::fromUtf8("大班"));
            e.ComboBox4->setCurrentText(QString::fromUtf8("王老师"));
            e.Memo1->setPlainText(QString::fromUtf8("  爱唱歌\n爱画画 "));
            e.SpeedButton4->click();
            e.BitBtn1->click();
            e.BitBtn9->click();
        });
        f.SpeedButton1Click();

        QCOMPARE(k.t.count(s("学生档案")), 0);
        QCOMPARE(k.t.preview.captured.size(), 1);
        const PageStore& store = k.t.preview.captured.first();
        QCOMPARE(store.title, s("幼儿资料卡"));
        const Page& p = store.pages.first();
        QCOMPARE(p.texts("title"), QStringList{s("幼 儿 档 案 卡")});
        QCOMPARE(p.texts("caption"),
                 (QStringList{s("学    号"), s("姓    名"), s("性    别"), s("民    族"), s("家庭住址"),
                              s("住宅电话"), s("出生年月"), s("入学年月"), s("父亲姓名"), s("父亲单位"),
                              s("母亲姓名"), s("母亲单位"), s("父亲电话"), s("母亲电话"), s("班级名称"),
                              s("介 绍 人"), s("评    语"), s("收费标准"), s("幼  儿  备  注")}));
        QCOMPARE(p.texts("value"),
                 (QStringList{"007", s("小明"), s("男"), "", s("幸福路3号"), "", "2019-5-1", "", "", "",
                              s("李芳"), "", "", "", s("大班"), s("王老师"), "", ""}));
        QCOMPARE(p.texts("remark"), QStringList{s("爱唱歌\n爱画画")});
        const QList<PageItem> pics = p.itemsOf("photo");
        QCOMPARE(pics.size(), 2); // its box and the picture in it
        const PageItem& box = pics.at(0);
        const PageItem& pic = pics.at(1);
        QCOMPARE(pic.kind, PageItem::Kind::Image);
        QVERIFY(box.rect.contains(pic.rect));
        QCOMPARE(pic.image.pixelColor(pic.image.width() / 2, pic.image.height() / 2), QColor(200, 120, 40));
        // Stretched to the box: the picture has the box's proportions.
        QVERIFY(qAbs(double(pic.image.width()) / pic.image.height() - pic.rect.width() / pic.rect.height()) <
                0.02);
        // The photo sits at the right of the first four rows; everything stays on the page.
        for (const PageItem& i : p.items)
            QVERIFY(QRectF(0, 0, 210, 297).contains(i.rect));
    }

    // Values are printed whole: the type shrinks (not below 7 pt) and wraps inside the cell; only
    // a text that does not fit even then ends in "…". Nothing leaves its box.
    void cardPrintsLongValuesWhole() {
        Kids k;
        TyezlkreportForm card(*k.t.ctx);
        const QString address =
            s("广东省广州市天河区天河路一百二十三号幸福花园小区十八栋二单元一千八百零八室");
        const QString comment = s("活泼开朗，乐于助人，喜欢唱歌和画画，午睡习惯需要加强。");
        QString endless;
        for (int i = 0; i < 30; ++i)
            endless += s("这是一段很长的评语");
        QStringList remark;
        for (int i = 1; i <= 6; ++i)
            remark << s("第%1行：在园表现良好").arg(i);
        card.values.jtzz = address;
        card.values.py = comment;
        card.values.fqdw = endless;
        card.values.bz = remark.join('\n');
        card.values.xm = s("小明");
        const Page p = card.layout().pages.first();

        auto valueItem = [&](const QString& text) -> PageItem {
            for (const PageItem& i : p.itemsOf("value"))
                if (i.kind == PageItem::Kind::Text && i.text == text) return i;
            return {};
        };
        for (const QString& whole : {address, comment, s("小明")}) {
            const PageItem i = valueItem(whole);
            QCOMPARE(i.lines.join(QString()), whole);
            QVERIFY(i.fontPt >= printing::kMinFitPt);
        }
        QCOMPARE(valueItem(s("小明")).fontPt, 11.0); // short values keep their size
        QVERIFY(valueItem(address).fontPt < 11);
        const PageItem cut = valueItem(endless);
        QCOMPARE(cut.fontPt, printing::kMinFitPt);
        QVERIFY(cut.lines.last().endsWith(QChar(0x2026)));
        QVERIFY(endless.startsWith(cut.lines.join(QString()).chopped(1)));
        const PageItem bz = p.itemsOf("remark").first();
        QCOMPARE(bz.lines, remark);
        for (const PageItem& i : p.items) {
            if (i.kind != PageItem::Kind::Text) continue;
            QVERIFY2(i.lines.size() * printing::linePitchMm(i.fontPt) <= i.rect.height() + 0.01,
                     qPrintable(i.text));
            for (const QString& line : i.lines)
                QVERIFY2(printing::textWidthMm(line, i.fontPt, i.bold) <= i.rect.width() + 0.01,
                         qPrintable(line));
        }
    }

    void cardWithoutPhotoHasAnEmptyBox() {
        Kids k;
        TyedasForm& e = *k.w.yedas;
        e.prepareAdd();
        e.Edit2->setText(s("小红"));
        e.BitBtn1->click();
        const Page& p = k.t.preview.captured.first().pages.first();
        const QList<PageItem> pics = p.itemsOf("photo");
        QCOMPARE(pics.size(), 1);
        QCOMPARE(pics.first().kind, PageItem::Kind::Box);
    }
};
TAZUVE_TEST(ChildrenReportsTest)

#include "tst_children_reports.moc"
