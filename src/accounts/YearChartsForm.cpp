/*
 * Shows a year's cash, fee and children figures on three pages, each with its charts above a
 * table, and prints or exports the page in front. The constructor loads the drawing module and
 * builds the pages; prepare() then sets the current year and calls read(), which also runs when
 * the year is changed. read() stores the figures and the day in members, and display(), sheet()
 * and pages() all work from these, so screen and print show the same data. If drawing_ is null,
 * labels with the reason stand in for the charts, while the tables and the print still work.
 */
#include "accounts/YearChartsForm.h"

#include "core/Dates.h"
#include "ui/Export.h"
#include "ui/FilterBar.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/ListGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TsztjtForm::TsztjtForm(AppContext& ctx, QWidget* parent, const QString& chartModule)
    : QDialog(parent), SpinEdit1(new QSpinBox(this)), PageControl1(new QTabWidget(this)), ctx_(ctx) {
    // Loaded before the pages are built, because addTab() decides by drawing_ whether to create
    // chart views or a label with the reason.
    chartmodule::Loaded module = chartmodule::load(chartModule);
    drawing_ = std::move(module.drawing);
    noDrawing_ = module.problem;
    setObjectName(QStringLiteral("TsztjtForm"));
    setWindowTitle(QStringLiteral("收支统计图"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(24, 24));
    // Makes one toolbar button; the handler is a member function of the form, and the standard
    // icon is handed over as the fallback for the command's own.
    auto button = [this, bar](const char* name, const QString& caption, QStyle::StandardPixmap fallback,
                              void (TsztjtForm::*handler)()) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setAccessibleName(caption);
        b->setIcon(icons::command(caption, style()->standardIcon(fallback)));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setMinimumWidth(56);
        connect(b, &QToolButton::clicked, this, handler);
        bar->addWidget(b);
    };
    button("SpeedButton1", QStringLiteral("打印"), QStyle::SP_FileDialogContentsView,
           &TsztjtForm::SpeedButton1Click);
    button("SpeedButton2", QStringLiteral("导出图片"), QStyle::SP_DialogSaveButton,
           &TsztjtForm::SpeedButton2Click);
    bar->addSeparator();
    button("SpeedButton3", QStringLiteral("退出"), QStyle::SP_DialogCloseButton,
           &TsztjtForm::SpeedButton3Click);
    body->addWidget(bar);

    auto* filter = new FilterBar(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(1900, 2999);
    SpinEdit1->setSuffix(QStringLiteral(" 年"));
    // Typing a year reads it once it is complete (Enter or leaving the box), the arrows at once.
    SpinEdit1->setKeyboardTracking(false);
    filter->addWidget(QStringLiteral("统计年度："), SpinEdit1);
    body->addWidget(filter);

    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    body->addWidget(PageControl1, 1);
    // The pages must be added in the order of the Page enum: its value is used both as the index
    // into tabs_ and as the tab's position.
    addTab(Cash, QStringLiteral("收支情况"), 1);
    addTab(Fees, QStringLiteral("收费情况"), 1);
    addTab(Children, QStringLiteral("幼儿人数"), 2);
    QWidget::setTabOrder(SpinEdit1, PageControl1);
    for (const Tab& t : tabs_)
        QWidget::setTabOrder(PageControl1, t.grid);

    // Connected only now that the pages exist, since read() fills them. It also comes after
    // setRange(), which moves the box from its initial 0 to 1900 and would otherwise start a read.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { read(); });
    // A page that was hidden while the window changed its size.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) { fitColumns(Page(page)); });
    resize(1100, 720);
}

void TsztjtForm::addTab(Page page, const QString& caption, int charts) {
    Tab t;
    auto* splitter = new QSplitter(Qt::Vertical, PageControl1);
    splitter->setObjectName(QStringLiteral("TabSheet%1").arg(int(page) + 1));
    t.area = new QWidget(splitter);
    t.area->setObjectName(QStringLiteral("Chart%1").arg(int(page) + 1));
    auto* row = new QHBoxLayout(t.area);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Without a drawing module the loop makes no views, and display() relies on that empty list.
    for (int i = 0; drawing_ && i < charts; ++i) {
        QWidget* view = drawing_->newView(t.area);
        // A picture to look at: Tab goes from the year to the pages and their figures.
        view->setFocusPolicy(Qt::NoFocus);
        view->setMinimumHeight(260);
        // The class chart is the wider one.
        row->addWidget(view, charts > 1 && i == 0 ? 3 : 2);
        t.views << view;
    }
    // The label takes the place and the minimum height of the charts, and its text can be selected
    // so that the reason can be copied.
    if (!drawing_) {
        auto* why = new QLabel(noDrawing_, t.area);
        why->setObjectName(QStringLiteral("NoChart%1").arg(int(page) + 1));
        why->setAlignment(Qt::AlignCenter);
        why->setWordWrap(true);
        why->setTextInteractionFlags(Qt::TextSelectableByMouse);
        why->setMinimumHeight(260);
        row->addWidget(why);
    }
    auto* lower = new QWidget(splitter);
    auto* column = new QVBoxLayout(lower);
    column->setContentsMargins(0, 2, 0, 0);
    t.label = new QLabel(lower);
    t.label->setObjectName(QStringLiteral("Label%1").arg(int(page) + 1));
    t.label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(t.label);
    t.grid = new QTableView(lower);
    t.grid->setObjectName(QStringLiteral("DBGrid%1").arg(int(page) + 1));
    t.grid->setAccessibleName(caption + QStringLiteral("表"));
    // The model is a child of the grid and is deleted with it; display() refills this same model
    // on each read.
    t.model = new QStandardItemModel(t.grid);
    t.grid->setModel(t.model);
    applyListGridLook(t.grid);
    t.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column->addWidget(t.grid, 1);
    splitter->addWidget(t.area);
    splitter->addWidget(lower);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    PageControl1->addTab(splitter, caption);
    // The Tab only keeps pointers; the widgets belong to their Qt parents.
    tabs_ << t;
}

bool TsztjtForm::prepare() {
    PageControl1->setCurrentIndex(Cash);
    const int year = ctx_.today().year();
    if (SpinEdit1->value() != year) {
        // The box's change reads the figures.
        const QSignalBlocker quiet(SpinEdit1);
        SpinEdit1->setValue(year);
    }
    // Called here whether or not the year was changed, so opening the window reads the figures
    // exactly once and the caller gets the result.
    return read();
}

bool TsztjtForm::read() {
    const int year = SpinEdit1->value();
    // The day is kept with the figures, so that a print made later treats the same months as begun
    // as the charts on the screen do.
    today_ = ctx_.today();
    Database& db = ctx_.dm.mainADOC;
    // Read into locals first: if one of the three queries fails, the stored figures and the pages
    // stay as they were, rather than mixing two years.
    yearfigures::CashYear cash;
    yearfigures::FeeYear fees;
    yearfigures::ChildrenCounts children;
    if (!guarded(ctx_.messages, [&] {
            cash = yearfigures::cash(db, year);
            fees = yearfigures::fees(db, year);
            // Takes no year: the children's page does not follow the year in the box.
            children = yearfigures::children(db);
        }))
        return false;
    cash_ = cash;
    fees_ = fees;
    children_ = children;
    display(Cash, sheet(Cash), {yearcharts::cashChart(cash_, today_)});
    display(Fees, sheet(Fees), {yearcharts::feeChart(fees_, today_)});
    display(Children, sheet(Children), {yearcharts::classChart(children_), yearcharts::ageChart(children_)});
    return true;
}

yearcharts::Sheet TsztjtForm::sheet(Page page) const {
    switch (page) {
    case Cash:
        return yearcharts::cashSheet(cash_, today_);
    case Fees:
        return yearcharts::feeSheet(fees_, today_);
    // Children leaves the switch and is served by the return below, so the function returns a
    // sheet for every value.
    case Children:
        break;
    }
    return yearcharts::childrenSheet(children_, today_);
}

void TsztjtForm::display(Page page, const yearcharts::Sheet& sheet, const QList<yearcharts::Chart>& charts) {
    Tab& t = tabs_[page];
    // Stops at the shorter list. With no module there are no views, so drawing_ is not used while
    // it is null.
    for (int i = 0; i < t.views.size() && i < charts.size(); ++i)
        drawing_->show(t.views.at(i), charts.at(i));
    t.label->setText(sheet.label);
    // clear() removes the headers along with the rows, so the columns are set up again each time,
    // and they show even when there are no rows.
    t.model->clear();
    t.model->setColumnCount(int(sheet.columns.size()));
    for (int c = 0; c < sheet.columns.size(); ++c)
        t.model->setHorizontalHeaderItem(c, new QStandardItem(sheet.columns.at(c).caption));
    for (const QStringList& texts : sheet.rows) {
        QList<QStandardItem*> items;
        for (int c = 0; c < sheet.columns.size(); ++c) {
            // A row shorter than the header gets empty cells. The model takes ownership of the
            // items when the row is appended.
            auto* item = new QStandardItem(texts.value(c));
            item->setTextAlignment(sheet.columns.at(c).align);
            items << item;
        }
        t.model->appendRow(items);
        // The grid's indicator column, as on every list: no line numbers.
        t.model->setVerticalHeaderItem(t.model->rowCount() - 1, new QStandardItem(QString()));
    }
    fitColumns(page);
}

void TsztjtForm::fitColumns(Page page) {
    // value() gives an empty Tab for a page that has not been added, so the null test covers calls
    // made before the pages are built.
    QTableView* grid = tabs_.value(page).grid;
    if (!grid) return;
    QHeaderView* h = grid->horizontalHeader();
    h->setMinimumSectionSize(56);
    // Widths go back to those of the texts before any widening; otherwise the extra from an
    // earlier, larger window would stay and the columns could not shrink again.
    grid->resizeColumnsToContents();
    const int n = h->count();
    int total = 0;
    for (int c = 0; c < n; ++c)
        total += h->sectionSize(c);
    // Room kept for a vertical scroll bar, which comes when the page is made smaller.
    const int room = grid->viewport()->width() - grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2;
    // Columns that already fill the room keep the width of their texts, and the grid scrolls.
    if (n == 0 || total >= room) return;
    // The spare width is shared equally: with 6 columns taking 500 of 803 pixels, each gets 50
    // more and 3 stay free.
    const int more = (room - total) / n;
    for (int c = 0; c < n; ++c)
        h->resizeSection(c, h->sectionSize(c) + more);
}

void TsztjtForm::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // All pages are fitted, not just the one in front; a hidden page may not have its new size
    // yet, and is fitted again when its tab is chosen.
    for (int p = 0; p < tabs_.size(); ++p)
        fitColumns(Page(p));
}

void TsztjtForm::showEvent(QShowEvent* e) {
    // The final style and size of the grids are known only once the window is shown, so the fit is
    // repeated here.
    QDialog::showEvent(e);
    for (int p = 0; p < tabs_.size(); ++p)
        fitColumns(Page(p));
}

QWidget* TsztjtForm::chartArea(Page page) const {
    return tabs_.value(page).area;
}

QList<QWidget*> TsztjtForm::chartViews(Page page) const {
    return tabs_.value(page).views;
}

QTableView* TsztjtForm::figures(Page page) const {
    return tabs_.value(page).grid;
}

PageStore TsztjtForm::pages(Page page) const {
    // The charts of the print are drawn anew for the paper from the figures shown; without the
    // charts module the page holds the figures alone.
    std::function<QImage(const QSizeF&)> picture;
    if (drawing_) {
        QList<yearcharts::Chart> charts;
        QList<double> shares;
        switch (page) {
        case Cash:
            charts = {yearcharts::cashChart(cash_, today_)};
            shares = {1};
            break;
        case Fees:
            charts = {yearcharts::feeChart(fees_, today_)};
            shares = {1};
            break;
        case Children:
            charts = {yearcharts::classChart(children_), yearcharts::ageChart(children_)};
            // The same 3 to 2 split that addTab() gives the two charts on the screen.
            shares = {3, 2};
            break;
        }
        // Everything is captured by value, including a share in the drawing module, so the pages
        // can still draw their picture after the window has read another year or been closed.
        picture = [drawing = drawing_, charts, shares](const QSizeF& mm) {
            return drawing->render(charts, shares, mm, 300);
        };
    }
    const yearcharts::Sheet s = sheet(page);
    // The rows come from the same sheet as the report's columns, so both have to be taken from one
    // call of sheet().
    PageStore store = layoutReport(yearcharts::report(s, today_, std::move(picture)), s.rows);
    store.title = s.title;
    return store;
}

void TsztjtForm::SpeedButton1Click() {
    ctx_.preview.preview(pages(Page(PageControl1->currentIndex())));
}

void TsztjtForm::SpeedButton2Click() {
    // There is no picture to save without the module, so the user is told the reason instead of
    // getting an image of the label.
    if (!drawing_) {
        ctx_.messages.hint(noDrawing_);
        return;
    }
    const Page page = Page(PageControl1->currentIndex());
    const yearcharts::Sheet s = sheet(page);
    // The children are counted as of the day of the read, so their file is named by that date; the
    // other two pages are named by the year in the box.
    const QString when = page == Children ? dates::toText(today_) : QString::number(SpinEdit1->value());
    // The charts as the screen shows them.
    exporting::exportImage(ctx_, this, chartArea(page)->grab().toImage(),
                           QStringLiteral("%1-%2.png").arg(s.title, when));
}
