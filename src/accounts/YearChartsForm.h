#pragma once

#include "accounts/ChartModule.h"
#include "accounts/YearCharts.h"
#include "ui/AppContext.h"

#include <QDialog>
#include <memory>

class QSpinBox;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QLabel;

// The year at a glance ("收支统计图"): for a chosen year, the income, expense and balance of each
// month, the fees by item with the collection rate, and the children by class and month age;
// each a chart with its figures below it, printed on A4 landscape and exported as a picture. The
// charts are drawn by the charts module, loaded when the window is made; without it the window
// says which file is missing where the charts would be, and shows and prints the figures.
class TsztjtForm : public QDialog {
    Q_OBJECT
public:
    enum Page { Cash, Fees, Children };

    explicit TsztjtForm(AppContext& ctx, QWidget* parent = nullptr,
                        const QString& chartModule = chartmodule::defaultFile());

    // The opener: the current year, the first chart, the figures read. False when they could
    // not be read (the message shown).
    bool prepare();
    // The figures of the year in the box read again and shown. False when they could not be read.
    bool read();

    // "打印": the chart shown, with its figures, through the preview.
    void SpeedButton1Click();
    // "导出图片": the chart shown, as a PNG file of the size it has on the screen.
    void SpeedButton2Click();
    void SpeedButton3Click() { reject(); }

    // The chart area of a page (one chart, or two side by side) and its figures. The views are
    // the module's (Qt Charts' QChartView); none when the module could not be loaded.
    QWidget* chartArea(Page page) const;
    QList<QWidget*> chartViews(Page page) const;
    QTableView* figures(Page page) const;
    // The page store the print would preview, for the page given.
    PageStore pages(Page page) const;

    QSpinBox* SpinEdit1;
    QTabWidget* PageControl1;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    struct Tab {
        QWidget* area = nullptr;
        QList<QWidget*> views;
        QTableView* grid = nullptr;
        QStandardItemModel* model = nullptr;
        QLabel* label = nullptr;
    };
    void addTab(Page page, const QString& caption, int charts);
    void display(Page page, const yearcharts::Sheet& sheet, const QList<yearcharts::Chart>& charts);
    yearcharts::Sheet sheet(Page page) const;
    // The figures' columns as wide as their texts, and together at least as wide as the grid.
    void fitColumns(Page page);

    AppContext& ctx_;
    // Shared with the printed pages, which draw their pictures when they are laid out.
    std::shared_ptr<yearcharts::ChartDrawing> drawing_;
    QString noDrawing_;
    QList<Tab> tabs_;
    QDate today_;
    yearfigures::CashYear cash_;
    yearfigures::FeeYear fees_;
    yearfigures::ChildrenCounts children_;
};
