#pragma once

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <iterator>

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

// The pages of a store, read like a list. A free layout's pages are kept as they were made; a
// report's are laid out afresh from the rows it keeps whenever one is read, so that a long report
// holds only the page being shown or drawn. Pages are handed out by value (a kept page shares its
// items).
class PageList {
public:
    using Source = std::function<Page(int index)>;

    PageList() = default;
    // count pages, each laid out by source when it is read.
    PageList(int count, Source source) : count_(count), source_(std::move(source)) {}

    int size() const { return source_ ? count_ : int(kept_.size()); }
    bool isEmpty() const { return size() == 0; }
    Page at(int i) const { return source_ ? source_(i) : kept_.at(i); }
    Page operator[](int i) const { return at(i); }
    Page first() const { return at(0); }
    Page last() const { return at(size() - 1); }
    // Appends a page; pages laid out on reading are kept from here on.
    void append(const Page& page);
    PageList& operator<<(const Page& page) {
        append(page);
        return *this;
    }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Page;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Page;
        const_iterator(const PageList* list, int i) : list_(list), i_(i) {}
        Page operator*() const { return list_->at(i_); }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }
        bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

    private:
        const PageList* list_;
        int i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    QList<Page> kept_;
    int count_ = 0;
    Source source_;
};

struct PageStore {
    PageList pages;
    QString title; // the document's name: print job and PDF title
    // Lays the same document out again for another paper (size in mm, orientation by its sides),
    // after a change in the print set-up. Empty for free layouts, which keep their own page.
    std::function<PageStore(const QSizeF& pageMm)> relayout;

    int pageCount() const { return int(pages.size()); }
};
