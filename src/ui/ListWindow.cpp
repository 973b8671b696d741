#include "ui/ListWindow.h"

#include "core/Dates.h"
#include "data/Records.h"
#include "ui/EntryKit.h"
#include "ui/EntryWindow.h"
#include "ui/Export.h"
#include "ui/FilterBar.h"
#include "ui/Guard.h"
#include "ui/Icons.h"
#include "ui/Openers.h"

#include <QCloseEvent>
#include <QHash>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

ListWindow::ListWindow(AppContext& ctx, Dataset& ds, QWidget* parent)
    : QDialog(parent), ctx_(ctx), ds_(ds), DBGrid1(new ListGrid(ds, this)), toolBar_(new QToolBar(this)),
      body_(new QVBoxLayout(this)) {
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    toolBar_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar_->setIconSize(QSize(24, 24));
    body_->setContentsMargins(4, 4, 4, 4);
    body_->addWidget(toolBar_);
    body_->addWidget(DBGrid1, 1);
    wireGrid(DBGrid1);
    entry::installFocusOrder(this);
    resize(900, 560);
}

void ListWindow::wireGrid(ListGrid* grid) {
    wired_ << grid;
    grid->setAccessibleName(windowTitle());
    connect(grid, &QAbstractItemView::doubleClicked, this, [this, grid] {
        if (grid == DBGrid1 && hasRows()) modifyCurrent();
    });
}

void ListWindow::showGrid(ListGrid* grid) {
    if (grid == DBGrid1) return;
    if (!wired_.contains(grid)) wireGrid(grid);
    ListGrid* old = DBGrid1;
    // The layout hands back the item that held the old grid; it is ours to free.
    delete body_->replaceWidget(old, grid);
    old->hide();
    old->setObjectName(QString());
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->show();
    DBGrid1 = grid;
}

QStyle::StandardPixmap ListWindow::standardIcon(const QString& caption) {
    static const QHash<QString, QStyle::StandardPixmap> icons = {
        {QStringLiteral("增加"), QStyle::SP_FileDialogNewFolder},
        {QStringLiteral("修改"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("删除"), QStyle::SP_TrashIcon},
        {QStringLiteral("打印"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("导出"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("退出"), QStyle::SP_DialogCloseButton},
        {QStringLiteral("查询"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("详细查询"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("批量处理"), QStyle::SP_BrowserReload},
    };
    return icons.value(caption, QStyle::SP_FileIcon);
}

QToolButton* ListWindow::addToolButton(const QString& objectName, const QString& caption,
                                       std::function<void()> handler) {
    return addToolButton(objectName, caption, standardIcon(caption), std::move(handler));
}

QToolButton* ListWindow::addToolButton(const QString& objectName, const QString& caption,
                                       QStyle::StandardPixmap fallback, std::function<void()> handler) {
    auto* b = new QToolButton(toolBar_);
    b->setObjectName(objectName);
    b->setText(caption);
    b->setAccessibleName(caption);
    b->setIcon(icons::command(caption, style()->standardIcon(fallback)));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setMinimumWidth(56);
    connect(b, &QToolButton::clicked, this, [handler] { handler(); });
    toolBar_->addWidget(b);
    return b;
}

void ListWindow::addRegisterButtons(std::function<void()> print, const QString& exportName) {
    addToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("增加"), [this] { addRecord(); });
    addToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("修改"), [this] { changeRecord(); });
    addToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("删除"), [this] { deleteCurrent(); });
    addPrintExportExit(std::move(print), exportName);
}

void ListWindow::addPrintExportExit(std::function<void()> print, const QString& exportName) {
    addPrintExportExit(std::move(print), [exportName] { return exportName; });
}

void ListWindow::addPrintExportExit(std::function<void()> print, std::function<QString()> exportName) {
    if (!toolBar_->actions().isEmpty()) addToolSeparator();
    addToolButton(QStringLiteral("SpeedButton4"), QStringLiteral("打印"), std::move(print));
    addToolButton(QStringLiteral("SpeedButton5"), QStringLiteral("导出"),
                  [this, exportName] { exportRows(exportName()); });
    addToolSeparator();
    addToolButton(QStringLiteral("SpeedButton6"), QStringLiteral("退出"), [this] { reject(); });
}

void ListWindow::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // The grid shown is read by the name of its list.
    if (e->type() == QEvent::WindowTitleChange) DBGrid1->setAccessibleName(windowTitle());
}

void ListWindow::addToolSeparator() {
    toolBar_->addSeparator();
}

FilterBar* ListWindow::filterBar() {
    if (!filterBar_) {
        filterBar_ = new FilterBar(this);
        body_->insertWidget(1, filterBar_);
        connect(filterBar_, &FilterBar::queried, this, &ListWindow::query);
    }
    return filterBar_;
}

void ListWindow::addRecord() {
    if (editor_ && editor_->prepareAdd()) ctx_.modal.exec(*editor_);
}

void ListWindow::changeRecord() {
    if (!editor_ || !hasRows()) return;
    if (editor_->prepareEdit(dataset())) ctx_.modal.exec(*editor_);
}

bool ListWindow::openList() {
    return openers::openDataset(ctx_.messages, dataset());
}

bool ListWindow::openPeriod(const QDate& from, const QDate& to) {
    FilterBar* bar = filterBar();
    bar->setPeriod(from, to);
    bar->clearChoices();
    Dataset& ds = dataset();
    ds.setFiltered(false);
    ds.setLoadFilter(bar->periodFilter());
    ds.setFilter(bar->periodFilter());
    ds.setFiltered(true);
    return openList();
}

bool ListWindow::openMonth() {
    return openPeriod(dates::firstOfMonth(ctx_.today()), ctx_.today());
}

namespace {

// The period a load filter of two date conditions reads, or an invalid pair.
std::pair<QDate, QDate> periodRead(const Filter& f) {
    if (f.conditions().size() != 2) return {};
    const auto& c = f.conditions();
    if (c[0].op != Condition::Op::Ge || c[1].op != Condition::Op::Le) return {};
    return {c[0].value.toDate(), c[1].value.toDate()};
}

} // namespace

void ListWindow::query() {
    FilterBar* bar = filterBar();
    if (!bar->validate(ctx_.messages)) return;
    Dataset& ds = dataset();
    const Filter f = bar->filter();
    if (bar->hasPeriod() && ds.isOpen() && !ds.loadFilter().isEmpty()) {
        const auto [first, last] = periodRead(ds.loadFilter());
        const bool covered = first.isValid() && last.isValid() && first <= bar->from() && bar->to() <= last;
        if (!covered) {
            // Another period: its rows are read, through the date index.
            guarded(ctx_.messages, [&] {
                ds.close();
                ds.setLoadFilter(bar->periodFilter());
                ds.setFilter(f);
                ds.setFiltered(true);
                ds.open();
            });
            return;
        }
    }
    // Only the filter changes; each step below lays the rows out once.
    if (f.isEmpty()) {
        ds.setFiltered(false);
        ds.setFilter(f);
    } else {
        ds.setFilter(f);
        ds.setFiltered(true);
    }
}

void ListWindow::setUpColumns(const QStringList& hidden, const QHash<QString, int>& widths) {
    QStringList h = hidden;
    if (!h.contains(QStringLiteral("编号"))) h << QStringLiteral("编号");
    DBGrid1->setUpColumns(h, widths);
}

void ListWindow::deleteCurrent() {
    if (!hasRows()) return;
    if (!ctx_.messages.confirmDelete()) return;
    guarded(ctx_.messages, [this] { removeCurrent(ctx_.dm, dataset()); });
}

void ListWindow::printReport(Report report, const QString& documentName) {
    // The print time stands at the right under the title; the left header stays free for the
    // report's own label (a class, a period).
    report.rightHeader = QStringLiteral("打印时间：") + dates::toText(ctx_.today()) + QStringLiteral("  ");
    if (!dataset().isOpen()) return;
    PageStore pages;
    // A refusal (a sum beyond the range of amounts) is told; nothing is previewed. Stopped, the
    // report opens no preview either.
    bool laidOut = false;
    if (!guarded(ctx_.messages,
                 [&] {
                     laidOut = ctx_.progress().run(
                         {QStringLiteral("打印预览"), QStringLiteral("正在生成报表…"), true},
                         [&](Progress& p) { pages = layoutReport(report, dataset(), p); });
                 }) ||
        !laidOut)
        return;
    if (!documentName.isEmpty()) pages.title = documentName;
    ctx_.preview.preview(pages);
}

void ListWindow::exportRows(const QString& suggestedName) {
    exporting::exportGrid(ctx_, this, *DBGrid1, suggestedName);
}

void ListWindow::leave() {
    dataset().setFiltered(false);
    dataset().setLoadFilter({});
    dataset().close();
}

void ListWindow::done(int r) {
    leave();
    QDialog::done(r);
}

void ListWindow::closeEvent(QCloseEvent* e) {
    leave();
    QDialog::closeEvent(e);
}
