#pragma once

#include "printing/PageStore.h"

#include <QAbstractScrollArea>
#include <QPixmap>

// The preview's page view: one page of a page store at a time, zoomed to fit the whole page, its
// width, or a fixed per cent (100 % is the paper's real size on the screen). Scrolling moves
// within the page shown and never on to another page; the page changes only by setCurrentPage.
class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { FitInView, FitToWidth, Custom };

    explicit PageView(QWidget* parent = nullptr);

    // The pages shown; the view keeps the pointer, the caller keeps the store alive. Shows page 1.
    void setPages(const PageStore* pages);
    // The store's pages changed (laid out again): shows the same page number where there still is one.
    void updatePages();

    int pageCount() const;
    int currentPage() const { return current_; }
    // Shows the page (1 … pageCount) from its top left corner; other numbers are ignored.
    void setCurrentPage(int page);

    ZoomMode zoomMode() const { return mode_; }
    double zoomFactor() const { return zoom_; } // 1.0 = real size
    void setZoomFactor(double factor);          // and the mode becomes Custom
    void fitInView();
    void fitToWidth();

signals:
    void currentPageChanged(int page);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    const Page* page() const;
    QSizeF pageSizePx() const; // at the current zoom
    double pxPerMm() const;
    void refit();
    void updateScrollBars();
    QRectF pageRect() const; // in viewport coordinates

    const PageStore* pages_ = nullptr;
    int current_ = 1;
    // The page shown, as read from the store (a report's pages are laid out when read).
    mutable Page shown_;
    mutable int shownPage_ = -1;
    ZoomMode mode_ = ZoomMode::FitToWidth;
    double zoom_ = 1;
    QPixmap cache_; // the current page at the current zoom, while it is small enough to keep
    int cachedPage_ = -1;
    double cachedZoom_ = 0;
};
