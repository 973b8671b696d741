#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Laid-out pages: positioned items in millimetres, independent of any paint device.
struct PageItem {
    enum class Kind { Text, Box, Line, Image };
    Kind kind = Kind::Text;
    QRectF rect;          // mm from the page's top-left corner; for a line, from topLeft to bottomRight
    QString text;         // Text
    double fontPt = 10.5; // Text
    bool bold = false;    // Text
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wrap = false;       // Text: wrap inside rect (always clipped to rect)
    double penMm = 0.2;      // Box, Line
    QImage image;            // Image (scaled into rect keeping its aspect ratio)
    QString role;            // what the item is: "title", "header", "detail", "summary", ... (tests read it)
};

struct Page {
    QSizeF sizeMm{210, 297};
    QList<PageItem> items;

    QStringList texts() const;
    QStringList texts(const QString& role) const;
};

struct PageStore {
    QList<Page> pages;
    QString title; // shown in the preview window's caption

    int pageCount() const { return int(pages.size()); }
};
