#include "printing/TKeltPreview.h"

#include "printing/PagePainter.h"
#include "printing/PageView.h"
#include "printing/PreviewLogic.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QIcon icon(const QWidget* w, const char* theme, QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QString::fromLatin1(theme), w->style()->standardIcon(fallback));
}

// What the print set-up may change, to put back when the operator cancels.
struct PrinterState {
    explicit PrinterState(const QPrinter& p)
        : name(p.printerName()), file(p.outputFileName()), format(p.outputFormat()), layout(p.pageLayout()),
          copies(p.copyCount()), collate(p.collateCopies()), range(p.printRange()), from(p.fromPage()),
          to(p.toPage()), duplex(p.duplex()), color(p.colorMode()) {}
    void restore(QPrinter& p) const {
        p.setOutputFormat(format);
        if (format == QPrinter::NativeFormat) p.setPrinterName(name);
        p.setOutputFileName(file);
        p.setPageLayout(layout);
        p.setCopyCount(copies);
        p.setCollateCopies(collate);
        p.setPrintRange(range);
        p.setFromTo(from, to);
        p.setDuplex(duplex);
        p.setColorMode(color);
    }
    QString name, file;
    QPrinter::OutputFormat format;
    QPageLayout layout;
    int copies;
    bool collate;
    QPrinter::PrintRange range;
    int from, to;
    QPrinter::DuplexMode duplex;
    QPrinter::ColorMode color;
};

} // namespace

TKeltPreview::TKeltPreview(const PageStore& pages, Services services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      pages_(pages), services_(std::move(services)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("TKeltPreview"));
    setWindowTitle(QStringLiteral("打印预览"));
    if (!services_.runDialog) services_.runDialog = [](QDialog& d) { return d.exec(); };
    if (!pages_.pages.isEmpty()) printing::setUpPrinterFor(*printer_, pages_.pages.first());
    printer_->setDocName(pages_.title);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(20, 20));
    auto tool = [&](const char* name, const QString& hint, const QIcon& ic, void (TKeltPreview::*handler)()) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(hint);
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        b->setIcon(ic);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, handler);
        bar->addWidget(b);
        return b;
    };
    ToolButton1 =
        tool("ToolButton1", QStringLiteral("按页面高度显示"),
             icon(this, "zoom-fit-best", QStyle::SP_TitleBarNormalButton), &TKeltPreview::ToolButton1Click);
    ToolButton2 = tool("ToolButton2", QStringLiteral("按页面宽度显示"),
                       icon(this, "zoom-fit-width", QStyle::SP_ToolBarHorizontalExtensionButton),
                       &TKeltPreview::ToolButton2Click);
    ToolButton3 =
        tool("ToolButton3", QStringLiteral("按实际大小显示"),
             icon(this, "zoom-original", QStyle::SP_FileDialogDetailedView), &TKeltPreview::ToolButton3Click);

    TrackBar1 = new QSlider(Qt::Horizontal, bar);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setToolTip(QStringLiteral("任意比例调节"));
    TrackBar1->setAccessibleName(QStringLiteral("任意比例调节"));
    TrackBar1->setRange(0, preview::kSliderMax);
    TrackBar1->setSingleStep(1);
    TrackBar1->setPageStep(1);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(10);
    TrackBar1->setFixedWidth(130);
    bar->addWidget(TrackBar1);
    bar->addSeparator();

    ToolButton5 = tool("ToolButton5", QStringLiteral("第一页"),
                       icon(this, "go-first", QStyle::SP_MediaSkipBackward), &TKeltPreview::ToolButton5Click);
    ToolButton6 =
        tool("ToolButton6", QStringLiteral("前一页"), icon(this, "go-previous", QStyle::SP_MediaSeekBackward),
             &TKeltPreview::ToolButton6Click);
    ToolButton7 = tool("ToolButton7", QStringLiteral("后一页"),
                       icon(this, "go-next", QStyle::SP_MediaSeekForward), &TKeltPreview::ToolButton7Click);
    ToolButton8 = tool("ToolButton8", QStringLiteral("最后一页"),
                       icon(this, "go-last", QStyle::SP_MediaSkipForward), &TKeltPreview::ToolButton8Click);
    bar->addSeparator();
    ToolButton10 = tool("ToolButton10", QStringLiteral("打印机和页面设置"),
                        icon(this, "document-properties", QStyle::SP_FileDialogInfoView),
                        &TKeltPreview::ToolButton10Click);
    ToolButton11 =
        tool("ToolButton11", QStringLiteral("打印"),
             icon(this, "document-print", QStyle::SP_DialogSaveButton), &TKeltPreview::ToolButton11Click);
    bar->addSeparator();
    BitBtn1 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("关闭"), bar);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, &TKeltPreview::BitBtn1Click);
    bar->addWidget(BitBtn1);

    QRPreview1 = new PageView(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(QRPreview1, 1);

    // Opening: the slider at a third sets 66 %, then page 1 is shown fitted to the width.
    connect(TrackBar1, &QSlider::valueChanged, this, &TKeltPreview::TrackBar1Change);
    TrackBar1->setValue(preview::openingSliderPosition());
    QRPreview1->setPages(&pages_);
    QRPreview1->setCurrentPage(1);
    QRPreview1->fitToWidth();
}

void TKeltPreview::open() {
    showMaximized();
}

int TKeltPreview::currentPage() const {
    return pageCount() == 0 ? 1 : QRPreview1->currentPage();
}

double TKeltPreview::zoomPercent() const {
    return QRPreview1->zoomFactor() * 100;
}

TKeltPreview::ZoomMode TKeltPreview::zoomMode() const {
    switch (QRPreview1->zoomMode()) {
    case PageView::ZoomMode::FitInView:
        return ZoomMode::FitPage;
    case PageView::ZoomMode::FitToWidth:
        return ZoomMode::FitWidth;
    case PageView::ZoomMode::Custom:
        break;
    }
    return ZoomMode::Free;
}

void TKeltPreview::setZoom(double percent) {
    if (!preview::validZoom(percent)) return;
    QRPreview1->setZoomFactor(percent / 100);
}

void TKeltPreview::ToolButton1Click() {
    QRPreview1->fitInView();
}
void TKeltPreview::ToolButton2Click() {
    QRPreview1->fitToWidth();
}
void TKeltPreview::ToolButton3Click() {
    setZoom(100);
}

void TKeltPreview::TrackBar1Change(int position) {
    if (const auto z = preview::zoomForSlider(position)) setZoom(*z);
}

void TKeltPreview::goTo(std::optional<int> page) {
    if (page) QRPreview1->setCurrentPage(*page);
}

void TKeltPreview::ToolButton5Click() {
    goTo(preview::pageFor(preview::PageButton::First, currentPage(), pageCount()));
}
void TKeltPreview::ToolButton6Click() {
    goTo(preview::pageFor(preview::PageButton::Prior, currentPage(), pageCount()));
}
void TKeltPreview::ToolButton7Click() {
    goTo(preview::pageFor(preview::PageButton::Next, currentPage(), pageCount()));
}
void TKeltPreview::ToolButton8Click() {
    goTo(preview::pageFor(preview::PageButton::Last, currentPage(), pageCount()));
}

void TKeltPreview::ToolButton10Click() {
    setUp();
}

bool TKeltPreview::setUp() {
    QPrinter& printer = *printer_;
    const PrinterState before(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("QPrintDialog"));
    dialog.setWindowTitle(QStringLiteral("打印机和页面设置"));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, qMax(1, pageCount()));
    if (printer.printRange() != QPrinter::PageRange) dialog.setFromTo(0, 0);
    // The dialog only takes the settings: its button must not promise a print.
    if (auto* box = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("确定"));
    if (services_.runDialog(dialog) != QDialog::Accepted) {
        before.restore(printer);
        return false;
    }
    // The range is either all pages (0, 0) or the chosen from–to.
    if (printer.printRange() != QPrinter::PageRange) {
        printer.setPrintRange(QPrinter::AllPages);
        printer.setFromTo(0, 0);
    }
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    const QSizeF was = before.layout.fullRect(QPageLayout::Millimeter).size();
    if (qAbs(paper.width() - was.width()) < 0.5 && qAbs(paper.height() - was.height()) < 0.5) return true;
    if (pages_.relayout) {
        // A report is laid out again for the paper chosen.
        const QString title = pages_.title;
        pages_ = pages_.relayout(paper);
        pages_.title = title;
    } else if (!pages_.pages.isEmpty()) {
        // A free layout (receipt, card) keeps its own page.
        printing::setUpPrinterFor(printer, pages_.pages.first());
    }
    QRPreview1->updatePages();
    return true;
}

bool TKeltPreview::hasOutput() const {
    if (printer_->outputFormat() == QPrinter::PdfFormat) return !printer_->outputFileName().isEmpty();
    return !printer_->printerName().isEmpty();
}

void TKeltPreview::hint(const QString& text) const {
    if (services_.hint) services_.hint(text);
}

void TKeltPreview::ToolButton11Click() {
    if (pageCount() == 0) return;
    // No printer on this computer and no file named: the set-up comes first, then the print.
    if (!hasOutput()) {
        if (!setUp()) return;
        if (!hasOutput()) {
            hint(QStringLiteral("无法打印：没有选择打印机，也没有选择输出文件。"));
            return;
        }
    }
    QPainter painter;
    if (!painter.begin(printer_.get())) {
        const bool file = printer_->outputFormat() == QPrinter::PdfFormat;
        hint(file ? QStringLiteral("无法打印：文件“%1”无法写入。请在“打印机和页面设置”中另选输出文件。")
                        .arg(printer_->outputFileName())
                  : QStringLiteral("无法打印：打印机“%1”不能使用。请在“打印机和页面设置”中另选打印机。")
                        .arg(printer_->printerName()));
        auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
        PrinterState(*printer_).restore(*fresh);
        fresh->setDocName(pages_.title);
        printer_ = std::move(fresh);
        return;
    }
    // A print cannot be taken back once begun: what is drawn goes to the printer when the painter
    // ends. So it shows its progress without 取消.
    const auto print = [&](Progress& p) {
        printing::PrintedText printed;
        printing::paintPages(pages_, *printer_, painter, true, &printed, p);
        painter.end();
        // Printed to a PDF file: its text is searchable as printed.
        if (printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty())
            printing::mendPrintedPdf(printed, printer_->outputFileName());
        p.share(1, 1);
    };
    if (services_.longWork)
        services_.longWork(QStringLiteral("正在打印…"), print);
    else
        print(Progress::none());
}

void TKeltPreview::BitBtn1Click() {
    close();
}

void TKeltPreview::closeEvent(QCloseEvent* e) {
    QWidget::closeEvent(e);
    if (e->isAccepted()) emit closed();
}
