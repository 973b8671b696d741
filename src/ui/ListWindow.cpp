#include "ui/ListWindow.h"

#include "core/Dates.h"
#include "ui/Export.h"
#include "ui/Guard.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

ListWindow::ListWindow(AppContext& ctx, Dataset& ds, QWidget* parent)
    : QDialog(parent), ctx_(ctx), ds_(ds), DBGrid1(new ListGrid(ds, this)), toolBar_(new QToolBar(this)),
      filterWidget_(new QWidget(this)), filterLayout_(new QHBoxLayout(filterWidget_)), body_(new QVBoxLayout(this)) {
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
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (hasRows()) modifyCurrent();
    });
    resize(900, 560);
}

QToolButton* ListWindow::addToolButton(const QString& objectName, const QString& caption, QStyle::StandardPixmap icon,
                                       std::function<void()> handler) {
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

void ListWindow::addToolSeparator() { toolBar_->addSeparator(); }

QHBoxLayout* ListWindow::filterBar() {
    filterWidget_->show();
    return filterLayout_;
}

bool ListWindow::openDataset() {
    return guarded(ctx_.messages, [this] { ds_.open(); });
}

void ListWindow::deleteCurrent() {
    if (!hasRows()) return;
    if (!ctx_.messages.confirmDelete()) return;
    guarded(ctx_.messages, [this] { ds_.remove(); });
}

void ListWindow::printReport(Report report) {
    report.leftHeader = QStringLiteral("打印时间：") + dates::toText(ctx_.today()) + QStringLiteral("  ");
    if (!ds_.isOpen()) return;
    ctx_.preview.preview(layoutReport(report, ds_));
}

void ListWindow::exportRows(const QString& suggestedName) {
    exporting::exportGrid(ctx_, this, *DBGrid1, suggestedName);
}

void ListWindow::leave() {
    ds_.setFiltered(false);
    ds_.close();
}

void ListWindow::done(int r) {
    leave();
    QDialog::done(r);
}

void ListWindow::closeEvent(QCloseEvent* e) {
    leave();
    QDialog::closeEvent(e);
}
