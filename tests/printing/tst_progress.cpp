/*
 * Prints a 30-page document from the preview window into a PDF in a temporary folder and checks
 * the progress recorded meanwhile. The recording hosts and the onShown callback must be in place
 * before preview() is called, since the window is shown and the button clicked inside that call.
 * The checks after it read the recordings and the file's size.
 */
#include "TestMain.h"

#include "printing/FreeLayout.h"
#include "printing/TKeltPreview.h"
#include "ui/Messages.h"
#include "ui/ModalHost.h"
#include "ui/PreviewWindowHost.h"
#include "ui/ProgressHost.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

class PrintProgressTest : public QObject {
    Q_OBJECT
private slots:
    // "打印" of a long report shows its progress page by page, to 100 %, without 取消: what is drawn
    // goes to the printer whatever comes after.
    void printShowsItsProgress() {
        QTemporaryDir dir;
        PageStore pages;
        pages.title = QStringLiteral("测试");
        for (int i = 1; i <= 30; ++i) {
            FreeLayout f(FreeLayout::a4Portrait());
            f.text({20, 20, 170, 20}, QStringLiteral("第%1页").arg(i), 30, true, Qt::AlignCenter);
            pages.pages << f.page();
        }
        RecordingMessages messages;
        ModalHost modal;
        RecordingProgressHost progress;
        WindowPreviewHost host(messages, modal);
        host.progress = &progress;
        const QString file = dir.filePath("report.pdf");
        // The output is redirected to the file before the click, because the click is what starts
        // the printing.
        host.onShown = [&](TKeltPreview& w) {
            w.printer().setOutputFormat(QPrinter::PdfFormat);
            w.printer().setOutputFileName(file);
            w.ToolButton11->click();
            w.close();
        };
        host.preview(pages);
        QVERIFY(QFile(file).size() > 0);
        QCOMPARE(progress.runs.size(), 1);
        QCOMPARE(progress.last().texts(), QStringList{QStringLiteral("正在打印…")});
        QVERIFY(!progress.last().job.cancellable);
        // 30 pages give 31 values, one more than there are pages.
        QCOMPARE(progress.last().percents.size(), 31);
        QCOMPARE(progress.last().lastPercent(), 100);
        QVERIFY(messages.log.isEmpty());
    }
};
TAZUVE_TEST(PrintProgressTest)

#include "tst_progress.moc"
