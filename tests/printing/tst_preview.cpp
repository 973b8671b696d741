#include "TestMain.h"

#include "printing/FreeLayout.h"
#include "printing/PageView.h"
#include "printing/PreviewLogic.h"
#include "printing/TKeltPreview.h"
#include "ui/Messages.h"
#include "ui/ModalHost.h"
#include "ui/PreviewWindowHost.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>
#include <optional>

namespace {

PageStore pagesNumbered(int n, QSizeF size = FreeLayout::a4Portrait()) {
    PageStore s;
    s.title = QStringLiteral("测试");
    for (int i = 1; i <= n; ++i) {
        FreeLayout f(size);
        f.text({20, 20, 170, 20}, QStringLiteral("第%1页").arg(i), 30, true, Qt::AlignCenter);
        s.pages << f.page();
    }
    return s;
}

int pdfPageCount(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray pdf = f.readAll();
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/") +
               pdf.count("/Type /Page>"));
}

// Picks values in the print set-up dialog the way an operator would, then confirms or cancels.
struct SetUp {
    QString file;
    int copies = 1;
    int from = 0, to = 0; // 0: all pages
    bool confirm = true;
    std::optional<QPageLayout::Orientation> orientation;
    mutable QString okText;
    int operator()(QDialog& d) const {
        d.show();
        okText = d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text();
        if (orientation) {
            // Orientation lives in the printer's properties, a dialog of its own.
            QTimer::singleShot(0, [o = *orientation] {
                QWidget* props = QApplication::activeModalWidget();
                props->findChild<QRadioButton*>(o == QPageLayout::Landscape ? "landscape" : "portrait")
                    ->click();
                static_cast<QDialog*>(props)->accept();
            });
            d.findChild<QPushButton*>("properties")->click();
        }
        d.findChild<QLineEdit*>("filename")->setText(file);
        d.findChild<QSpinBox*>("copies")->setValue(copies);
        if (from > 0) {
            d.findChild<QRadioButton*>("printRange")->setChecked(true);
            d.findChild<QSpinBox*>("from")->setValue(from);
            d.findChild<QSpinBox*>("to")->setValue(to);
        } else {
            d.findChild<QRadioButton*>("printAll")->setChecked(true);
        }
        if (confirm)
            d.accept();
        else
            d.reject();
        return d.result();
    }
};

} // namespace

class PreviewTest : public QObject {
    Q_OBJECT
private slots:
    void pageButtons_data() {
        using B = preview::PageButton;
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("target"); // 0: stays
        QTest::newRow("single page first") << int(B::First) << 1 << 1 << 0;
        QTest::newRow("single page prior") << int(B::Prior) << 1 << 1 << 0;
        QTest::newRow("single page next") << int(B::Next) << 1 << 1 << 0;
        QTest::newRow("single page last") << int(B::Last) << 1 << 1 << 0;
        QTest::newRow("prior on page 1") << int(B::Prior) << 1 << 5 << 0;
        QTest::newRow("next on the last page") << int(B::Next) << 5 << 5 << 0;
        QTest::newRow("prior") << int(B::Prior) << 3 << 5 << 2;
        QTest::newRow("next") << int(B::Next) << 3 << 5 << 4;
        QTest::newRow("first") << int(B::First) << 3 << 5 << 1;
        QTest::newRow("last") << int(B::Last) << 3 << 5 << 5;
    }
    void pageButtons() {
        QFETCH(int, button);
        QFETCH(int, current);
        QFETCH(int, count);
        QFETCH(int, target);
        QCOMPARE(preview::pageFor(preview::PageButton(button), current, count).value_or(0), target);
    }

    void sliderZoom() {
        QCOMPARE(preview::openingSliderPosition(), 33);
        QCOMPARE(preview::zoomForSlider(33).value_or(0), 66.0);
        QVERIFY(!preview::zoomForSlider(0));
        QCOMPARE(preview::zoomForSlider(1).value_or(0), 2.0);
        QCOMPARE(preview::zoomForSlider(100).value_or(0), 200.0);
        QVERIFY(preview::validZoom(2000) && !preview::validZoom(2001) && !preview::validZoom(1.9));
    }

    void opensAtPageWidthOnPageOne() {
        TKeltPreview w(pagesNumbered(3));
        w.open();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("打印预览"));
        QVERIFY(w.isMaximized());
        QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(w.windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(w.currentPage(), 1);
        QCOMPARE(w.TrackBar1->value(), 33);
        QCOMPARE(w.zoomMode(), TKeltPreview::ZoomMode::FitWidth);
        QCOMPARE(w.QRPreview1->pageCount(), 3);
        QCOMPARE(w.QRPreview1->objectName(), QStringLiteral("QRPreview1"));
        const QList<std::pair<const char*, const char*>> hints = {{"ToolButton1", "按页面高度显示"},
                                                                  {"ToolButton2", "按页面宽度显示"},
                                                                  {"ToolButton3", "按实际大小显示"},
                                                                  {"TrackBar1", "任意比例调节"},
                                                                  {"ToolButton5", "第一页"},
                                                                  {"ToolButton6", "前一页"},
                                                                  {"ToolButton7", "后一页"},
                                                                  {"ToolButton8", "最后一页"},
                                                                  {"ToolButton10", "打印机和页面设置"},
                                                                  {"ToolButton11", "打印"}};
        for (auto [name, hint] : hints)
            QCOMPARE(w.findChild<QWidget*>(name)->toolTip(), QString::fromUtf8(hint));
        QCOMPARE(w.BitBtn1->text(), QStringLiteral("关闭"));
    }

    void paging() {
        TKeltPreview w(pagesNumbered(3));
        w.open();
        auto click = [&](QToolButton* b) {
            b->click();
            return w.currentPage();
        };
        QCOMPARE(click(w.ToolButton6), 1);
        QCOMPARE(click(w.ToolButton7), 2);
        QCOMPARE(click(w.ToolButton7), 3);
        QCOMPARE(click(w.ToolButton7), 3);
        QCOMPARE(click(w.ToolButton6), 2);
        QCOMPARE(click(w.ToolButton5), 1);
        QCOMPARE(click(w.ToolButton8), 3);
        QCOMPARE(w.TrackBar1->value(), 33); // page buttons leave the slider alone

        TKeltPreview single(pagesNumbered(1));
        single.open();
        for (QToolButton* b :
             {single.ToolButton5, single.ToolButton6, single.ToolButton7, single.ToolButton8}) {
            b->click();
            QCOMPARE(single.currentPage(), 1);
        }
    }

    void zoomControls() {
        TKeltPreview w(pagesNumbered(2));
        w.open();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const double fitted = w.zoomPercent();
        w.TrackBar1->setValue(0);
        QCOMPARE(w.zoomPercent(), fitted);
        QCOMPARE(w.zoomMode(), TKeltPreview::ZoomMode::FitWidth);
        w.TrackBar1->setValue(1);
        QCOMPARE(w.zoomPercent(), 2.0);
        QCOMPARE(w.zoomMode(), TKeltPreview::ZoomMode::Free);
        w.TrackBar1->setValue(100);
        QCOMPARE(w.zoomPercent(), 200.0);
        w.ToolButton3->click();
        QCOMPARE(w.zoomPercent(), 100.0);
        QCOMPARE(w.TrackBar1->value(), 100); // zoom buttons leave the slider alone
        w.setZoom(2500);
        QCOMPARE(w.zoomPercent(), 100.0);
        w.ToolButton1->click();
        QCOMPARE(w.zoomMode(), TKeltPreview::ZoomMode::FitPage);
        QCOMPARE(w.TrackBar1->value(), 100);
    }

    // The fit modes refit when the window changes size; a fixed zoom stays as it is.
    void resizeRefitsOnlyInFitModes() {
        TKeltPreview w(pagesNumbered(2));
        w.showNormal();
        w.resize(600, 500);
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto zoomAfterResize = [&](QSize s) {
            w.resize(s);
            QTest::qWait(20);
            return w.zoomPercent();
        };
        for (QToolButton* fit : {w.ToolButton2, w.ToolButton1}) {
            fit->click();
            const double before = zoomAfterResize({600, 500});
            QVERIFY(zoomAfterResize({780, 700}) > before * 1.1);
        }
        w.ToolButton3->click();
        QCOMPARE(zoomAfterResize({500, 400}), 100.0);
        w.TrackBar1->setValue(40);
        QCOMPARE(zoomAfterResize({700, 600}), 80.0);
    }

    void printSetUpAndPrint() {
        QTemporaryDir dir;
        const QString file = dir.filePath("out.pdf");
        TKeltPreview::Services s;
        SetUp setUp{file, 2, 2, 3, true, {}, {}};
        s.runDialog = [&](QDialog& d) { return setUp(d); };
        TKeltPreview w(pagesNumbered(4), s);
        w.open();

        w.ToolButton10->click();
        QVERIFY(!QFile::exists(file)); // setting up prints nothing
        QCOMPARE(w.printer().outputFileName(), file);
        QCOMPARE(w.printer().copyCount(), 2);
        QCOMPARE(w.printer().printRange(), QPrinter::PageRange);
        QCOMPARE(w.printer().fromPage(), 2);
        QCOMPARE(w.printer().toPage(), 3);

        // Cancelling changes nothing.
        setUp = SetUp{dir.filePath("other.pdf"), 5, 0, 0, false, {}, {}};
        w.ToolButton10->click();
        QCOMPARE(w.printer().outputFileName(), file);
        QCOMPARE(w.printer().copyCount(), 2);
        QCOMPARE(w.printer().fromPage(), 2);

        w.ToolButton11->click();
        QCOMPARE(pdfPageCount(file), 4); // pages 2-3, twice

        setUp = SetUp{file, 1, 0, 0, true, {}, {}};
        w.ToolButton10->click();
        QCOMPARE(w.printer().printRange(), QPrinter::AllPages);
        QCOMPARE(w.printer().fromPage(), 0);
        QCOMPARE(w.printer().toPage(), 0);
        w.ToolButton11->click();
        QCOMPARE(pdfPageCount(file), 4);
    }

    // "打印" with nothing to print on (no printer on the computer, no file named) asks for the set-up
    // first and prints on what was chosen; a print that cannot start says why, and a file chosen
    // afterwards prints, in the same window.
    void printWithoutPrinter() {
        QTemporaryDir dir;
        QStringList hints;
        int dialogs = 0;
        SetUp setUp{QString(), 1, 0, 0, false, {}, {}};
        TKeltPreview::Services s;
        s.hint = [&](const QString& t) { hints << t; };
        s.runDialog = [&](QDialog& d) {
            ++dialogs;
            return setUp(d);
        };
        TKeltPreview w(pagesNumbered(2), s);
        w.open();
        w.printer().setOutputFormat(QPrinter::PdfFormat);
        w.printer().setOutputFileName(QString());

        w.ToolButton11->click(); // the set-up, cancelled: nothing happens
        QCOMPARE(dialogs, 1);
        QCOMPARE(hints, QStringList());

        const QString first = dir.filePath("first.pdf");
        setUp.file = first;
        setUp.confirm = true;
        w.ToolButton11->click();
        QCOMPARE(dialogs, 2);
        QCOMPARE(pdfPageCount(first), 2);
        QCOMPARE(hints, QStringList());

        const QString nowhere = QStringLiteral("/no/such/folder/x.pdf");
        w.printer().setOutputFileName(nowhere);
        w.ToolButton11->click();
        QCOMPARE(dialogs, 2); // a file was chosen: no set-up asked
        QCOMPARE(hints.size(), 1);
        QVERIFY2(hints.first().contains(nowhere), qPrintable(hints.first()));

        const QString second = dir.filePath("second.pdf");
        setUp.file = second;
        w.ToolButton10->click();
        QCOMPARE(w.printer().outputFileName(), second);
        w.ToolButton11->click();
        QCOMPARE(pdfPageCount(second), 2);
        QCOMPARE(hints.size(), 1);
    }

    // Each request gets its own window, opened afresh, and returns at once; closing it, by
    // "关闭" or by the window's close box alike, frees it and runs what waits for it.
    void everyRequestGetsAFreshWindow() {
        RecordingMessages messages;
        ScriptedModalHost modal;
        WindowPreviewHost host(messages, modal);
        QList<QPointer<TKeltPreview>> windows;
        host.onShown = [&](TKeltPreview& w) { windows << &w; };
        int closedRuns = 0;
        for (int round = 0; round < 2; ++round) {
            host.previewThen(pagesNumbered(3), [&] { ++closedRuns; });
            QCOMPARE(windows.size(), round + 1);
            TKeltPreview& w = *windows.last();
            QVERIFY(w.isVisible() && w.isMaximized());
            QCOMPARE(w.currentPage(), 1);
            QCOMPARE(w.TrackBar1->value(), 33);
            QCOMPARE(w.zoomMode(), TKeltPreview::ZoomMode::FitWidth);
            // Change the state, so that a reused window would show.
            w.ToolButton8->click();
            w.TrackBar1->setValue(70);
            QCOMPARE(closedRuns, round);
            if (round == 0)
                w.BitBtn1->click();
            else
                w.windowHandle()->close();
            QTRY_COMPARE(closedRuns, round + 1);
            QTRY_VERIFY(windows.last().isNull());
        }
    }

    // The preview does not hold up the window that asked for it: the list closes while a preview
    // is open (the preview closes with it), and the module opens again at once, with no
    // "QDialog::exec: Recursive call detected".
    void previewNeverBlocksItsList() {
        RecordingMessages messages;
        ScriptedModalHost modal;
        WindowPreviewHost host(messages, modal);
        ModalHost program; // the program's own modal loop
        QDialog list;
        QPointer<TKeltPreview> shown;
        host.onShown = [&](TKeltPreview& w) { shown = &w; };
        QList<int> results;
        bool returned = false;
        for (int round = 0; round < 2; ++round) {
            QTimer::singleShot(0, &list, [&] {
                // The list's print button: the request returns while the preview is open.
                host.preview(pagesNumbered(2));
                returned = true;
                QVERIFY(shown && shown->isVisible());
                QCOMPARE(shown->parentWidget(), &list);
                list.accept();
            });
            results << program.exec(list);
            QVERIFY(returned);
            QTRY_VERIFY(shown.isNull());
        }
        QCOMPARE(results, (QList<int>{QDialog::Accepted, QDialog::Accepted}));
    }

    // Scrolling stays on the page shown: the wheel runs to the page's foot and no further, and
    // "后一页" shows the next page from its top.
    void onePageAtATime() {
        TKeltPreview w(pagesNumbered(3));
        w.resize(800, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.ToolButton2->click();
        QScrollBar* bar = w.QRPreview1->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QWidget* vp = w.QRPreview1->viewport();
        for (int i = 0; i < 200; ++i) {
            QWheelEvent wheel(QPointF(100, 100), vp->mapToGlobal(QPointF(100, 100)), QPoint(),
                              QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(vp, &wheel);
        }
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(w.currentPage(), 1);
        w.ToolButton7->click();
        QCOMPARE(w.currentPage(), 2);
        QCOMPARE(bar->value(), 0);
        w.ToolButton7->click();
        QCOMPARE(w.currentPage(), 3);
    }

    // The view shows what prints: type grows with the zoom like the rules around it.
    void zoomScalesTypeAndRules() {
        FreeLayout f;
        f.box({20, 20, 100, 30});
        f.text({20, 60, 170, 30}, QStringLiteral("国国国国国"), 40);
        TKeltPreview w(f.store());
        w.resize(900, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto inkWidth = [&](double percent, int top, int bottom) {
            w.setZoom(percent);
            const QImage img = w.QRPreview1->viewport()->grab().toImage();
            const double mm = w.QRPreview1->logicalDpiX() / 25.4 * percent / 100;
            // The page: the first white row down the middle of the view.
            int page = 0;
            while (page < img.height() && img.pixel(img.width() / 2, page) != qRgb(255, 255, 255))
                ++page;
            int from = 0, to = img.width() - 1;
            while (from < to && img.pixel(from, page + 1) != qRgb(255, 255, 255))
                ++from;
            while (to > from && img.pixel(to, page + 1) != qRgb(255, 255, 255))
                --to;
            int left = img.width(), right = -1;
            for (int y = page + qRound(top * mm); y < qMin(img.height(), page + qRound(bottom * mm)); ++y)
                for (int x = from; x <= to; ++x)
                    if (qGray(img.pixel(x, y)) < 200) left = qMin(left, x), right = qMax(right, x);
            return double(right - left);
        };
        const double box = inkWidth(40, 22, 48), text = inkWidth(40, 62, 88);
        QVERIFY(box > 0 && text > 0);
        QVERIFY(qAbs(inkWidth(80, 22, 48) / box - 2) < 0.1);
        QVERIFY(qAbs(inkWidth(80, 62, 88) / text - 2) < 0.1);
        // Five ideographs of 40 pt take 70.6 mm (their ink a little less), at any zoom.
        const double textMm = text / (w.QRPreview1->logicalDpiX() / 25.4 * 0.4);
        QVERIFY2(textMm > 66 && textMm < 71, qPrintable(QString::number(textMm)));
    }

    // "打印机和页面设置" → landscape: a report is laid out again for landscape paper, shown and
    // printed so; its confirm button says "确定", since it prints nothing.
    void landscapeSetUpLaysTheReportOutAgain() {
        QTemporaryDir dir;
        const QString file = dir.filePath("landscape.pdf");
        PageStore report = pagesNumbered(2);
        QList<QSizeF> asked;
        report.relayout = [&asked](const QSizeF& size) {
            asked << size;
            return pagesNumbered(1, size);
        };
        SetUp setUp{file, 1, 0, 0, true, QPageLayout::Landscape, {}};
        TKeltPreview::Services s;
        s.runDialog = [&](QDialog& d) { return setUp(d); };
        TKeltPreview w(report, s);
        w.open();
        w.ToolButton8->click();
        w.ToolButton10->click();
        QCOMPARE(setUp.okText, QStringLiteral("确定"));
        QCOMPARE(asked, QList<QSizeF>{QSizeF(297, 210)});
        QCOMPARE(w.pageCount(), 1);
        QCOMPARE(w.currentPage(), 1);
        QCOMPARE(w.pages().pages.first().sizeMm, QSizeF(297, 210));
        QCOMPARE(w.pages().title, report.title);
        QCOMPARE(w.printer().pageLayout().orientation(), QPageLayout::Landscape);
        w.ToolButton11->click();
        QCOMPARE(pdfPageCount(file), 1);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("/MediaBox [0 0 842.000000 595.000000]")); // 297 × 210 mm

        // A free layout keeps its own page: the receipt stays 210 × 93 mm.
        PageStore receipt = pagesNumbered(1, FreeLayout::receiptSize());
        TKeltPreview r(receipt, s);
        setUp.orientation = QPageLayout::Portrait;
        r.ToolButton10->click();
        QCOMPARE(r.pages().pages.first().sizeMm, FreeLayout::receiptSize());
        const QSizeF paper = r.printer().pageLayout().fullRect(QPageLayout::Millimeter).size();
        QVERIFY(qAbs(paper.width() - 210) < 0.5 && qAbs(paper.height() - 93) < 0.5);
    }

    void previewBelongsToTheOpenModalWindow() {
        RecordingMessages messages;
        ScriptedModalHost modal;
        WindowPreviewHost host(messages, modal);
        QDialog list;
        list.setWindowModality(Qt::ApplicationModal);
        list.show();
        QWidget* parent = nullptr;
        host.onShown = [&](TKeltPreview& w) {
            parent = w.parentWidget();
            w.close();
        };
        host.preview(pagesNumbered(1));
        QCOMPARE(parent, &list);
    }
};

TAZUVE_TEST(PreviewTest)
#include "tst_preview.moc"
