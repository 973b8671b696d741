#include "ui/ListWindow.h"

#include "core/Dates.h"
#include "ui/Export.h"
#include "ui/Guard.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

ListWindow::ListWindow(AppContext& ctx, Dataset& ds, QWidget* parent)
    : QDialog(parent), ctx_(ctx), ds_(ds), DBGrid1(new ListGrid(ds, this)), toolBar_(new QToolBar(this)),
      filterWidget_(new QWidget(this)), filterLayout_(new QHBoxLayout(filterWidget_)),
      body_(new QVBoxLayout(this)) {
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    toolBar_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar_->setIconSize(QSize(24, 24));
    filterLayout_->setContentsMargins(6, 2, 6, 2);
    filterWidget_->hide();
    body_->setContentsMargins(4, 4, 4, 4);
    body_->addWidget(toolBar_);
    body_->addWidget(filterWidget_);
    body_->addWidget(DBGrid1, 1);
    wireGrid(DBGrid1);
    resize(900, 560);
}

void ListWindow::wireGrid(ListGrid* grid) {
    wired_ << grid;
    connect(grid, &QAbstractItemView::doubleClicked, this, [this, grid] {
        if (grid == DBGrid1 && hasRows()) modifyCurrent();
    });
}

void ListWindow::showGrid(ListGrid* grid) {
    if (grid == DBGrid1) return;
    if (!wired_.contains(grid)) wireGrid(grid);
    ListGrid* old = DBGrid1;
    body_->replaceWidget(old, grid);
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
                                       QStyle::StandardPixmap icon, std::function<void()> handler) {
    auto* b = new QToolButton(toolBar_);
    b->setObjectName(objectName);
    b->setText(caption);
    b->setAccessibleName(caption);
    b->setIcon(style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setMinimumWidth(56);
    connect(b, &QToolButton::clicked, this, [handler] { handler(); });
    toolBar_->addWidget(b);
    return b;
}

void ListWindow::addToolSeparator() {
    toolBar_->addSeparator();
}

QHBoxLayout* ListWindow::filterBar() {
    filterWidget_->show();
    return filterLayout_;
}

void ListWindow::setUpColumns(const QStringList& hidden, const QHash<QString, int>& widths) {
    QStringList h = hidden;
    if (!h.contains(QStringLiteral("编号"))) h << QStringLiteral("编号");
    DBGrid1->setUpColumns(h, widths);
}

bool ListWindow::openDataset() {
    return guarded(ctx_.messages, [this] { dataset().open(); });
}

void ListWindow::deleteCurrent() {
    if (!hasRows()) return;
    if (!ctx_.messages.confirmDelete()) return;
    guarded(ctx_.messages, [this] { dataset().remove(); });
}

void ListWindow::printReport(Report report, const QString& documentName) {
    // The print time stands at the right under the title; the left header stays free for the
    // report's own label (a class, a period).
    report.rightHeader = QStringLiteral("打印时间：") + dates::toText(ctx_.today()) + QStringLiteral("  ");
    if (!dataset().isOpen()) return;
    PageStore pages = layoutReport(report, dataset());
    if (!documentName.isEmpty()) pages.title = documentName;
    ctx_.preview.preview(pages);
}

void ListWindow::exportRows(const QString& suggestedName) {
    exporting::exportGrid(ctx_, this, *DBGrid1, suggestedName);
}

void ListWindow::leave() {
    dataset().setFiltered(false);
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
