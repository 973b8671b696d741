#include "printing/FreeLayout.h"

PageItem& FreeLayout::add(PageItem item) {
    page_.items << std::move(item);
    return page_.items.last();
}

PageItem& FreeLayout::text(const QRectF& rect, const QString& text, double pt, bool bold,
                           Qt::Alignment align) {
    PageItem i;
    i.kind = PageItem::Kind::Text;
    i.rect = rect;
    i.text = text;
    i.fontPt = pt;
    i.bold = bold;
    i.align = align;
    return add(std::move(i));
}

PageItem& FreeLayout::box(const QRectF& rect, double penMm) {
    PageItem i;
    i.kind = PageItem::Kind::Box;
    i.rect = rect;
    i.penMm = penMm;
    return add(std::move(i));
}

PageItem& FreeLayout::line(const QPointF& from, const QPointF& to, double penMm) {
    PageItem i;
    i.kind = PageItem::Kind::Line;
    i.rect = QRectF(from, to);
    i.penMm = penMm;
    return add(std::move(i));
}

PageItem& FreeLayout::image(const QRectF& rect, const QImage& image) {
    PageItem i;
    i.kind = PageItem::Kind::Image;
    i.rect = rect;
    i.image = image;
    return add(std::move(i));
}

PageItem& FreeLayout::cell(const QRectF& rect, const QString& t, double pt, bool bold, Qt::Alignment align) {
    box(rect);
    PageItem& i = text(rect.adjusted(1, 0.4, -1, -0.4), t, pt, bold, align);
    i.wrap = true;
    return i;
}

PageItem& FreeLayout::fitCell(const QRectF& rect, const QString& t, double pt, bool bold, Qt::Alignment align,
                              double minPt) {
    PageItem& i = cell(rect, t, pt, bold, align);
    if (!t.isEmpty()) printing::fitText(i, minPt);
    return i;
}

PageItem& FreeLayout::fitLine(const QRectF& rect, const QString& t, double pt, bool bold, Qt::Alignment align,
                              double minPt) {
    PageItem& i = text(rect, t, pt, bold, align);
    if (!t.isEmpty()) printing::fitText(i, minPt);
    return i;
}

PageItem& FreeLayout::fitText(const QRectF& rect, const QString& t, double pt, bool bold, Qt::Alignment align,
                              double minPt) {
    PageItem& i = text(rect, t, pt, bold, align);
    i.wrap = true;
    if (!t.isEmpty()) printing::fitText(i, minPt);
    return i;
}

PageStore FreeLayout::store(const QString& title) const {
    PageStore s;
    s.title = title;
    s.pages << page_;
    return s;
}
