#pragma once

#include "printing/PageStore.h"
#include "printing/TextFit.h"

// Builds one page by hand, for layouts without a dataset (the fee receipt, the child card).
// Every position is in mm from the page's top-left corner; nothing is measured or moved, what
// is placed is what prints. Text is clipped to its rectangle; wrap it with PageItem::wrap, or let
// fitCell/fitText wrap and shrink it to fit.
//
//   FreeLayout f(FreeLayout::receiptSize());
//   f.text({10, 8, 190, 10}, "收费收据", 16, true, Qt::AlignCenter).role = "title";
//   f.cell({10, 30, 40, 8}, "姓名");                   // boxed text
//   f.box({10, 30, 190, 40});
//   f.line({10, 80}, {200, 80});
//   f.image({160, 20, 30, 40}, photo);                 // kept in proportion, centred in its box
//   PageStore s = f.store("收费收据");                // a one-page store for ctx.preview
class FreeLayout {
public:
    static QSizeF a4Portrait() { return {210, 297}; }
    static QSizeF a4Landscape() { return {297, 210}; }
    static QSizeF receiptSize() { return {210, 93}; } // 10 mm margins are the caller's choice of rects

    explicit FreeLayout(QSizeF pageMm = a4Portrait()) { page_.sizeMm = pageMm; }

    // The returned item may be adjusted at once (role, wrap, serif); it is invalidated by the next call.
    PageItem& text(const QRectF& rect, const QString& text, double pt = 10.5, bool bold = false,
                   Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    PageItem& box(const QRectF& rect, double penMm = 0.2);
    PageItem& line(const QPointF& from, const QPointF& to, double penMm = 0.2);
    PageItem& image(const QRectF& rect, const QImage& image);
    // A box with its text inset by 1 mm and wrapped inside it; returns the text item.
    PageItem& cell(const QRectF& rect, const QString& text, double pt = 10.5, bool bold = false,
                   Qt::Alignment align = Qt::AlignCenter);
    // The same, with the text made to fit: it wraps and its type shrinks as far as minPt; only
    // what does not fit even then is left off, the last line ending in "…".
    PageItem& fitCell(const QRectF& rect, const QString& text, double pt = 10.5, bool bold = false,
                      Qt::Alignment align = Qt::AlignCenter, double minPt = printing::kMinFitPt);
    // A text on one line (a figure) whose type shrinks as far as minPt to fit its rect's width.
    PageItem& fitLine(const QRectF& rect, const QString& text, double pt = 10.5, bool bold = false,
                      Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter,
                      double minPt = printing::kMinFitPt);
    // A text made to fit its rect the same way (no box).
    PageItem& fitText(const QRectF& rect, const QString& text, double pt = 10.5, bool bold = false,
                      Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop, double minPt = printing::kMinFitPt);

    const Page& page() const { return page_; }
    PageStore store(const QString& title = {}) const;

private:
    PageItem& add(PageItem item);
    Page page_;
};
