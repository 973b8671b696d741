#pragma once

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>

// Laid-out pages: positioned items in millimetres, independent of any paint device.
struct PageItem {
    enum class Kind { Text, Box, Line, Image };
    Kind kind = Kind::Text;
    QRectF rect;          // mm from the page's top-left corner; for a line, from topLeft to bottomRight
    QString text;         // Text
    double fontPt = 10.5; // Text
    bool bold = false;    // Text
    bool serif = false;   // Text: Noto Serif CJK SC instead of Noto Sans CJK SC
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false; // Text: wrap inside rect
    // Text: the lines as laid out (printing::breakLines/fitText), each fitting the rect's width and
    // all together its height; drawn as they are, unclipped. Empty: the painter breaks the text
    // itself and clips it to rect.
    QStringList lines;
    double penMm = 0.2; // Box, Line
    QImage image;       // Image (scaled into rect keeping its aspect ratio)
    QString role;       // what the item is: "title", "header", "detail", "summary", ... (tests read it)
    int row = -1;       // report items: the dataset's visible row a detail cell shows
    int column = -1;    // report items: the report column of a header, detail or summary cell
};

struct Page {
    QSizeF sizeMm{210, 297};
    QList<PageItem> items;

    QStringList texts() const;
    QStringList texts(const QString& role) const;
    // Items of one role, in the order they were laid out.
    QList<PageItem> itemsOf(const QString& role) const;
    // Detail cell texts grouped by dataset row, in page order: one list of cell texts per printed row.
    QList<QStringList> detailRows() const;

    QPageLayout::Orientation orientation() const {
        return sizeMm.width() > sizeMm.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    }
};

struct PageStore {
    QList<Page> pages;
    QString title; // the document's name: print job and PDF title
    // Lays the same document out again for another paper (size in mm, orientation by its sides),
    // after a change in the print set-up. Empty for free layouts, which keep their own page.
    std::function<PageStore(const QSizeF& pageMm)> relayout;

    int pageCount() const { return int(pages.size()); }
};
