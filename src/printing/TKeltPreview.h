#pragma once

#include "core/Progress.h"
#include "printing/PageStore.h"

#include <QPrinter>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class PageView;
class QPushButton;
class QSlider;
class QToolButton;

// The print preview window ("打印预览"): shows a page store page by page, zooms, pages, sets up
// the printer and prints. It keeps its own copy of the pages and the printer settings for this
// run; a report is laid out again when the set-up changes its paper or orientation (a free layout
// keeps its own page). "打印" with no printer and no file chosen (a computer without printers)
// opens the set-up first and prints on what is chosen there. Whoever creates it owns it;
// WindowPreviewHost creates one per request and frees it when it is closed.
class TKeltPreview : public QWidget {
    Q_OBJECT
public:
    struct Services {
        // Shows a dialog modally and returns its result (the print set-up).
        std::function<int(QDialog&)> runDialog;
        // Tells the operator that something could not be done.
        std::function<void(const QString&)> hint;
        // Runs long work that cannot be stopped (the pages drawn go to the printer), its
        // progress shown under the stage's text. Without it the work runs unseen.
        std::function<void(const QString& text, const std::function<void(Progress&)>& work)> longWork;
    };
    enum class ZoomMode { FitPage, FitWidth, Free };

    explicit TKeltPreview(const PageStore& pages, Services services = {}, QWidget* parent = nullptr);

    // Opens the window maximised.
    void open();

    int currentPage() const;
    int pageCount() const { return pages_.pageCount(); }
    double zoomPercent() const;
    ZoomMode zoomMode() const;
    QPrinter& printer() { return *printer_; }
    const PageStore& pages() const { return pages_; }

    QToolButton* ToolButton1;
    QToolButton* ToolButton2;
    QToolButton* ToolButton3;
    QSlider* TrackBar1;
    QToolButton* ToolButton5;
    QToolButton* ToolButton6;
    QToolButton* ToolButton7;
    QToolButton* ToolButton8;
    QToolButton* ToolButton10;
    QToolButton* ToolButton11;
    QPushButton* BitBtn1;
    PageView* QRPreview1;

    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void TrackBar1Change(int position);
    void ToolButton5Click();
    void ToolButton6Click();
    void ToolButton7Click();
    void ToolButton8Click();
    void ToolButton10Click();
    void ToolButton11Click();
    void BitBtn1Click();

    // Zoom in per cent (free mode); values outside 2..2000 are ignored.
    void setZoom(double percent);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void goTo(std::optional<int> page);
    // The print set-up; true when the operator confirmed it.
    bool setUp();
    // A printer, or a file for the PDF printer, is chosen.
    bool hasOutput() const;
    void hint(const QString& text) const;

    PageStore pages_;
    Services services_;
    // Replaced by a fresh one with the same settings after a print that could not start: a
    // printer that failed to begin stays "active" and takes no other set-up.
    std::unique_ptr<QPrinter> printer_;
};
