#include "printing/PageView.h"

#include "printing/PagePainter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

constexpr int kGap = 12;                       // grey around the page, px
constexpr qint64 kMaxCachePixels = 24'000'000; // larger pages are painted straight from the items
constexpr double kMinPxPerMm = 8;              // below this a page is drawn larger and scaled down

} // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("QRPreview1"));
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PageView::setPages(const PageStore* pages) {
    pages_ = pages;
    current_ = 1;
    cachedPage_ = -1;
    shownPage_ = -1;
    refit();
}

void PageView::updatePages() {
    current_ = qBound(1, current_, qMax(1, pageCount()));
    cachedPage_ = -1;
    shownPage_ = -1;
    refit();
    emit currentPageChanged(current_);
}

int PageView::pageCount() const {
    return pages_ ? pages_->pageCount() : 0;
}

const Page* PageView::page() const {
    if (!pages_ || current_ < 1 || current_ > pages_->pageCount()) return nullptr;
    if (shownPage_ != current_) {
        shown_ = pages_->pages.at(current_ - 1);
        shownPage_ = current_;
    }
    return &shown_;
}

void PageView::setCurrentPage(int page) {
    if (page < 1 || page > pageCount()) return;
    const bool changed = page != current_;
    current_ = page;
    // A page of another size (a report mixing papers) is fitted afresh.
    refit();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    if (changed) emit currentPageChanged(current_);
}

double PageView::pxPerMm() const {
    return zoom_ * logicalDpiX() / 25.4;
}

QSizeF PageView::pageSizePx() const {
    const Page* p = page();
    const QSizeF mm = p ? p->sizeMm : QSizeF(210, 297);
    return mm * pxPerMm();
}

void PageView::setZoomFactor(double factor) {
    if (factor <= 0) return;
    mode_ = ZoomMode::Custom;
    zoom_ = factor;
    updateScrollBars();
    viewport()->update();
}

void PageView::fitInView() {
    mode_ = ZoomMode::FitInView;
    refit();
}

void PageView::fitToWidth() {
    mode_ = ZoomMode::FitToWidth;
    refit();
}

void PageView::refit() {
    if (mode_ != ZoomMode::Custom) {
        const Page* p = page();
        const QSizeF mm = p ? p->sizeMm : QSizeF(210, 297);
        const double dpmm = logicalDpiX() / 25.4;
        const double w = qMax(20, viewport()->width() - 2 * kGap);
        const double h = qMax(20, viewport()->height() - 2 * kGap);
        const double byWidth = w / (mm.width() * dpmm);
        const double byHeight = h / (mm.height() * dpmm);
        // A scroll bar that comes or goes resizes the view, which fits again.
        zoom_ = mode_ == ZoomMode::FitInView ? qMin(byWidth, byHeight) : byWidth;
    }
    updateScrollBars();
    viewport()->update();
}

void PageView::updateScrollBars() {
    const QSizeF s = pageSizePx();
    const int w = qCeil(s.width()) + 2 * kGap, h = qCeil(s.height()) + 2 * kGap;
    horizontalScrollBar()->setRange(0, qMax(0, w - viewport()->width()));
    verticalScrollBar()->setRange(0, qMax(0, h - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

QRectF PageView::pageRect() const {
    const QSizeF s = pageSizePx();
    double x = kGap - horizontalScrollBar()->value();
    double y = kGap - verticalScrollBar()->value();
    // A page narrower or lower than the view stands in its middle.
    if (s.width() + 2 * kGap < viewport()->width()) x = (viewport()->width() - s.width()) / 2;
    if (s.height() + 2 * kGap < viewport()->height()) y = (viewport()->height() - s.height()) / 2;
    return QRectF(QPointF(x, y), s);
}

void PageView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    refit();
}

void PageView::paintEvent(QPaintEvent* e) {
    QPainter p(viewport());
    const Page* pg = page();
    const QRectF r = pageRect();
    p.fillRect(r.translated(3, 3), QColor(0, 0, 0, 60));
    p.fillRect(r, Qt::white);
    if (!pg) return;
    const qreal dpr = devicePixelRatioF();
    const QSize px = (r.size() * dpr).toSize();
    if (qint64(px.width()) * px.height() <= kMaxCachePixels) {
        if (cachedPage_ != current_ || cachedZoom_ != zoom_ || cache_.size() != px) {
            // Small type on the screen is set wider than on paper (whole pixels); a small page
            // is drawn at a printer-like resolution and scaled down, so it shows what prints.
            const double k = pxPerMm() * dpr;
            const double over = k < kMinPxPerMm ? kMinPxPerMm / k : 1.0;
            QImage img((QSizeF(px) * over).toSize(), QImage::Format_RGB32);
            // Type is set by the device's resolution: the image's is the zoom's.
            img.setDotsPerMeterX(qRound(k * over * 1000));
            img.setDotsPerMeterY(qRound(k * over * 1000));
            img.fill(Qt::white);
            {
                QPainter ip(&img);
                printing::paintPage(ip, *pg, k * over);
            }
            if (over > 1) img = img.scaled(px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            cache_ = QPixmap::fromImage(img);
            cache_.setDevicePixelRatio(dpr);
            cachedPage_ = current_;
            cachedZoom_ = zoom_;
        }
        p.drawPixmap(r.topLeft(), cache_);
        return;
    }
    // Very large zooms: only what is exposed is painted.
    p.setClipRect(e->rect().intersected(r.toAlignedRect()));
    p.translate(r.topLeft());
    // The screen's own resolution, scaled: type grows with the zoom like everything else.
    p.scale(zoom_, zoom_);
    printing::paintPage(p, *pg, logicalDpiX() / 25.4);
}
