#include "printing/PagePainter.h"
#include "printing/PdfText.h"

#include <QFile>
#include <QGlyphRun>
#include <QHash>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <memory>

namespace printing {

namespace {

constexpr double kEmTop = 0.88; // the top of these fonts' ideographic em box above the baseline, in em

QRectF toDevice(const QRectF& mm, double k) {
    return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
}

// A page font at one device resolution with its glyphs looked up in the font's own character map.
// Text is drawn from these glyphs, unshaped, one advance after the other: that is how the layout
// measured it, and a PDF reader gets every character back from the font's map (shaping gives
// digits after Latin letters glyphs the map does not list, which a reader cannot name).
class Glyphs {
public:
    Glyphs(const QFont& font, double pixelSize) : raw_(QRawFont::fromFont(font)) {
        if (raw_.isValid()) raw_.setPixelSize(pixelSize);
    }

    // The line as one run of glyphs set from the baseline's left end; false when a character is
    // not in the font or needs shaping (then the painter sets the line itself).
    bool run(const QString& line, QGlyphRun& out, double& width) const {
        if (!raw_.isValid()) return false;
        for (QChar ch : line)
            if (!plain(ch)) return false;
        QList<quint32> glyphs = raw_.glyphIndexesForString(line);
        if (glyphs.size() != line.size()) return false;
        for (quint32 g : glyphs)
            if (g == 0) return false;
        const QList<QPointF> advances = raw_.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        double x = 0;
        for (const QPointF& a : advances) {
            positions << QPointF(x, 0);
            x += a.x();
        }
        out.setRawFont(raw_);
        out.setGlyphIndexes(glyphs);
        out.setPositions(positions);
        width = x;
        return true;
    }

private:
    // Characters one glyph each, drawn as they come: no marks, controls or scripts that join.
    static bool plain(QChar ch) {
        if (ch.isSurrogate() || ch.unicode() < 0x20 || (ch.unicode() >= 0x7F && ch.unicode() < 0xA0))
            return false;
        switch (ch.script()) {
        case QChar::Script_Common:
        case QChar::Script_Latin:
        case QChar::Script_Han:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Bopomofo:
        case QChar::Script_Hangul:
            return !ch.isMark();
        default:
            return false;
        }
    }
    QRawFont raw_;
};

// The page fonts made once per size, weight and resolution: a run of pages uses only a handful.
const Glyphs& glyphsFor(const QFont& font, quint64 fontKey, double pixelSize) {
    static QHash<quint64, std::shared_ptr<Glyphs>> cache;
    const quint64 key = fontKey ^ (quint64(std::llround(pixelSize * 64)) << 24);
    if (auto it = cache.constFind(key); it != cache.constEnd()) return **it;
    if (cache.size() >= 64) cache.clear();
    return **cache.insert(key, std::make_shared<Glyphs>(font, pixelSize));
}

// What one page's painting keeps between items: the painter's font is set only when the next
// text needs another one.
class Ink {
public:
    Ink(QPainter& p, double k, PrintedText* printed) : p_(p), k_(k), printed_(printed) {}

    void text(const PageItem& item) {
        if (item.text.isEmpty() && item.lines.isEmpty()) return;
        const bool laidOut = !item.lines.isEmpty();
        const QStringList lines =
            laidOut ? item.lines
                    : breakLines(item.text, item.fontPt, item.bold, item.serif, item.rect.width(), item.wrap);
        useFont(item);
        const QRectF r = toDevice(item.rect, k_);
        const double pitch = linePitchMm(item.fontPt) * k_;
        const double em = item.fontPt * 25.4 / 72 * k_;
        const double block = pitch * lines.size();
        double top = r.top();
        // Text taller than its box shows from its first line.
        if (block < r.height()) {
            if (item.align & Qt::AlignVCenter)
                top += (r.height() - block) / 2;
            else if (item.align & Qt::AlignBottom)
                top += r.height() - block;
        }
        // Text the layout has not fitted stays inside its box.
        if (!laidOut) {
            p_.save();
            p_.setClipRect(r, Qt::IntersectClip);
        }
        const double baseline = (pitch - em) / 2 + kEmTop * em;
        const Qt::Alignment h = item.align & Qt::AlignHorizontal_Mask;
        const Glyphs& glyphs = glyphsFor(font_, fontKey_, em);
        QGlyphRun run;
        for (int i = 0; i < lines.size(); ++i) {
            const QString& line = lines.at(i);
            if (line.isEmpty()) continue;
            if (printed_) printed_->add(line);
            double w = 0;
            const bool plain = glyphs.run(line, run, w);
            if (!plain) w = textWidthMm(line, item.fontPt, item.bold, item.serif) * k_;
            double x = r.left();
            if (h & (Qt::AlignHCenter | Qt::AlignRight))
                x = (h & Qt::AlignHCenter) ? r.left() + (r.width() - w) / 2 : r.right() - w;
            const double y = top + i * pitch + baseline;
            if (plain)
                p_.drawGlyphRun(QPointF(x, y), run);
            else
                p_.drawText(QPointF(x, y), line);
        }
        if (!laidOut) p_.restore();
    }

private:
    void useFont(const PageItem& item) {
        if (hasFont_ && item.fontPt == pt_ && item.bold == bold_ && item.serif == serif_) return;
        hasFont_ = true;
        pt_ = item.fontPt;
        bold_ = item.bold;
        serif_ = item.serif;
        font_ = pageFont(pt_, bold_, serif_);
        fontKey_ = (quint64(std::llround(pt_ * 100)) << 2) | (bold_ ? 1 : 0) | (serif_ ? 2 : 0);
        p_.setFont(font_);
    }
    QPainter& p_;
    double k_;
    PrintedText* printed_;
    bool hasFont_ = false;
    double pt_ = 0;
    bool bold_ = false, serif_ = false;
    QFont font_;
    quint64 fontKey_ = 0;
};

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

void paintPage(QPainter& p, const Page& page, double k, PrintedText* printed) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    Ink ink(p, k, printed);
    // Rules are drawn together after the rest, one stroke per pen width.
    QMap<double, QList<QRectF>> boxes;
    QMap<double, QList<QLineF>> lines;
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case PageItem::Kind::Text:
            ink.text(item);
            break;
        case PageItem::Kind::Box:
            boxes[item.penMm] << toDevice(item.rect, k);
            break;
        case PageItem::Kind::Line:
            lines[item.penMm] << QLineF(QPointF(item.rect.left() * k, item.rect.top() * k),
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
    auto pen = [k](double mm) {
        QPen pn(Qt::black);
        pn.setWidthF(qMax(mm * k, 1.0));
        pn.setJoinStyle(Qt::MiterJoin);
        return pn;
    };
    for (auto it = boxes.cbegin(); it != boxes.cend(); ++it) {
        p.setPen(pen(it.key()));
        p.drawRects(it.value().constData(), int(it.value().size()));
    }
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        p.setPen(pen(it.key()));
        p.drawLines(it.value().constData(), int(it.value().size()));
    }
    p.restore();
}

void setUpPrinterFor(QPrinter& printer, const Page& page) {
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutFor(page));
}

void paintPages(const PageStore& pages, QPrinter& printer, QPainter& painter, bool honourRange,
                PrintedText* printed, Progress& progress) {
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
    int done = 0;
    for (int i : order) {
        progress.share(done++, order.size());
        // The windows paint between pages.
        progress.cancelled();
        if (!first) printer.newPage();
        first = false;
        const Page& page = pages.pages.at(i);
        const double s =
            std::min({1.0, paper.width() / page.sizeMm.width(), paper.height() / page.sizeMm.height()});
        painter.save();
        painter.scale(s, s);
        paintPage(painter, page, k, printed);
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
    QTemporaryFile raw;
    if (!raw.open()) return raw.errorString();
    PrintedText printed;
    {
        QPdfWriter pdf(&raw);
        pdf.setResolution(600);
        pdf.setTitle(pages.title);
        pdf.setCreator(QStringLiteral("幼儿园办公系统"));
        if (!pages.pages.isEmpty()) pdf.setPageLayout(pageLayoutFor(pages.pages.first()));
        QPainter painter;
        if (!painter.begin(&pdf)) return QStringLiteral("无法创建 PDF 文件");
        const double k = pdf.resolution() / 25.4;
        for (int i = 0; i < pages.pageCount(); ++i) {
            const Page page = pages.pages.at(i);
            if (i > 0) {
                pdf.setPageLayout(pageLayoutFor(page));
                pdf.newPage();
            }
            paintPage(painter, page, k, &printed);
        }
        painter.end();
    }
    if (!raw.flush()) return raw.errorString();
    const QString error = mendPdfText(raw, file, printed);
    if (!error.isEmpty()) return error;
    if (!file.commit()) return file.errorString();
    return {};
}

QString mendPrintedPdf(const PrintedText& printed, const QString& path) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return in.errorString();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return out.errorString();
    bool changed = false;
    const QString error = mendPdfText(in, out, printed, &changed);
    if (!error.isEmpty() || !changed) {
        out.cancelWriting();
        return error;
    }
    if (!out.commit()) return out.errorString();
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
