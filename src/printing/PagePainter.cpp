#include "printing/PagePainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextLayout>
#include <algorithm>

namespace printing {

namespace {

// Fonts are measured at a printer's resolution so that line breaks match what is printed.
constexpr double kMeasureDpi = 1200;

QPaintDevice& measureDevice() {
    static QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(qRound(kMeasureDpi / 0.0254));
        i.setDotsPerMeterY(qRound(kMeasureDpi / 0.0254));
        return i;
    }();
    return img;
}

QString layoutText(QString text) {
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// Breaks the text into lines of widthPx; returns the height taken.
double breakLines(QTextLayout& tl, double widthPx, bool wrap, Qt::Alignment align) {
    QTextOption opt;
    opt.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    opt.setAlignment(align & Qt::AlignHorizontal_Mask);
    tl.setTextOption(opt);
    tl.beginLayout();
    double y = 0;
    for (QTextLine line = tl.createLine(); line.isValid(); line = tl.createLine()) {
        line.setLineWidth(widthPx);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    tl.endLayout();
    return y;
}

QRectF toDevice(const QRectF& mm, double k) {
    return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
}

void drawText(QPainter& p, const PageItem& item, double k) {
    if (item.text.isEmpty()) return;
    const QRectF r = toDevice(item.rect, k);
    const QFont font = pageFont(item.fontPt, item.bold, item.serif);
    QTextLayout tl(layoutText(item.text), font, p.device());
    const double h = breakLines(tl, r.width(), item.wrap, item.align);
    double top = r.top();
    // Text taller than its box shows from its first line.
    if (h < r.height()) {
        if (item.align & Qt::AlignVCenter)
            top += (r.height() - h) / 2;
        else if (item.align & Qt::AlignBottom)
            top += r.height() - h;
    }
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setPen(Qt::black);
    tl.draw(&p, QPointF(r.left(), top));
    p.restore();
}

QPen pen(const PageItem& item, double k) {
    QPen pn(Qt::black);
    pn.setWidthF(qMax(item.penMm * k, 1.0));
    pn.setJoinStyle(Qt::MiterJoin);
    return pn;
}

bool isA4(const QSizeF& s) {
    auto near = [](double a, double b) { return qAbs(a - b) < 0.5; };
    return (near(s.width(), 210) && near(s.height(), 297)) || (near(s.width(), 297) && near(s.height(), 210));
}

QPageLayout pageLayoutFor(const Page& page) {
    const QSizeF s = page.sizeMm;
    const QPageSize size = isA4(s)
                               ? QPageSize(QPageSize::A4)
                               : QPageSize(QSizeF(qMin(s.width(), s.height()), qMax(s.width(), s.height())),
                                           QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, page.orientation(), QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

QFont pageFont(double pt, bool bold, bool serif) {
    QFont f(serif ? QStringLiteral("Noto Serif CJK SC") : QStringLiteral("Noto Sans CJK SC"));
    f.setPointSizeF(pt);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double textHeightMm(const QString& text, double pt, bool bold, double widthMm) {
    const double k = kMeasureDpi / 25.4;
    QTextLayout tl(layoutText(text.isEmpty() ? QStringLiteral(" ") : text), pageFont(pt, bold),
                   &measureDevice());
    return breakLines(tl, widthMm * k, true, Qt::AlignLeft) / k;
}

double textWidthMm(const QString& text, double pt, bool bold) {
    const double k = kMeasureDpi / 25.4;
    QTextLayout tl(layoutText(text), pageFont(pt, bold), &measureDevice());
    tl.beginLayout();
    double w = 0;
    for (QTextLine line = tl.createLine(); line.isValid(); line = tl.createLine())
        w = qMax(w, line.naturalTextWidth());
    tl.endLayout();
    return w / k;
}

void paintPage(QPainter& p, const Page& page, double k) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Text:
            drawText(p, item, k);
            break;
        case PageItem::Kind::Box:
            p.setPen(pen(item, k));
            p.setBrush(Qt::NoBrush);
            p.drawRect(toDevice(item.rect, k));
            break;
        case PageItem::Kind::Line:
            p.setPen(pen(item, k));
            p.drawLine(QPointF(item.rect.left() * k, item.rect.top() * k),
                       QPointF(item.rect.right() * k, item.rect.bottom() * k));
            break;
        case PageItem::Kind::Image: {
            if (item.image.isNull()) break;
            const QRectF r = toDevice(item.rect, k);
            QSizeF s = QSizeF(item.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            const QRectF target(r.left() + (r.width() - s.width()) / 2,
                                r.top() + (r.height() - s.height()) / 2, s.width(), s.height());
            p.drawImage(target, item.image);
            break;
        }
        }
    }
    p.restore();
}

void setUpPrinterFor(QPrinter& printer, const Page& page) {
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutFor(page));
}

void paintPages(const PageStore& pages, QPrinter& printer, QPainter& painter, bool honourRange) {
    int from = 1, to = pages.pageCount();
    int copies = 1;
    bool collate = true;
    if (honourRange) {
        if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
            from = qMax(1, printer.fromPage());
            to = qMin(to, printer.toPage() > 0 ? printer.toPage() : to);
        }
        if (!printer.supportsMultipleCopies()) copies = qMax(1, printer.copyCount());
        collate = printer.collateCopies();
    }
    QList<int> order;
    for (int c = 0; c < (collate ? copies : 1); ++c)
        for (int i = from; i <= to; ++i)
            for (int r = 0; r < (collate ? 1 : copies); ++r)
                order << i - 1;

    const double k = printer.resolution() / 25.4;
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    bool first = true;
    for (int i : order) {
        if (!first) printer.newPage();
        first = false;
        const Page& page = pages.pages.at(i);
        const double s =
            std::min({1.0, paper.width() / page.sizeMm.width(), paper.height() / page.sizeMm.height()});
        painter.save();
        painter.scale(s, s);
        paintPage(painter, page, k);
        painter.restore();
    }
}

void printPages(const PageStore& pages, QPrinter& printer) {
    if (pages.pageCount() == 0) return;
    printer.setDocName(pages.title);
    QPainter painter;
    if (!painter.begin(&printer)) return;
    paintPages(pages, printer, painter, true);
    painter.end();
}

QString writePdf(const PageStore& pages, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(600);
        pdf.setTitle(pages.title);
        pdf.setCreator(QStringLiteral("幼儿园办公系统"));
        if (!pages.pages.isEmpty()) pdf.setPageLayout(pageLayoutFor(pages.pages.first()));
        QPainter painter;
        if (!painter.begin(&pdf)) return QStringLiteral("无法创建 PDF 文件");
        const double k = pdf.resolution() / 25.4;
        for (int i = 0; i < pages.pageCount(); ++i) {
            if (i > 0) {
                pdf.setPageLayout(pageLayoutFor(pages.pages.at(i)));
                pdf.newPage();
            }
            paintPage(painter, pages.pages.at(i), k);
        }
        painter.end();
    }
    if (!file.commit()) return file.errorString();
    return {};
}

QImage renderPage(const Page& page, double dpi) {
    const double k = dpi / 25.4;
    QImage img(qRound(page.sizeMm.width() * k), qRound(page.sizeMm.height() * k), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    paintPage(p, page, k);
    return img;
}

} // namespace printing
