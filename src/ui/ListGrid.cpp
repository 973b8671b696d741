#include "ui/ListGrid.h"

#include "data/Dataset.h"
#include "ui/DatasetModel.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

class ListGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (const QVariant check = index.data(Qt::CheckStateRole); check.isValid()) {
            paintCheck(p, option, check.toInt() == Qt::Checked);
            return;
        }
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        if (opt.state & QStyle::State_Selected) {
            p->fillRect(opt.rect, QColor(50, 255, 50));
            p->setPen(QColor(255, 50, 50));
            p->drawText(opt.rect.adjusted(3, 0, -3, 0), int(opt.displayAlignment) | Qt::TextSingleLine,
                        opt.fontMetrics.elidedText(opt.text, Qt::ElideRight, opt.rect.width() - 6));
            return;
        }
        opt.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(p, opt, index);
        p->save();
        p->setPen(QColor(255, 150, 50));
        p->drawLine(opt.rect.bottomLeft(), opt.rect.bottomRight());
        p->drawLine(opt.rect.topRight(), opt.rect.bottomRight());
        p->restore();
    }

private:
    // A check box in the middle of the cell, on the same colours as the text cells.
    static void paintCheck(QPainter* p, const QStyleOptionViewItem& option, bool checked) {
        const bool selected = option.state & QStyle::State_Selected;
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        if (selected) p->fillRect(option.rect, QColor(50, 255, 50));
        QStyleOptionButton box;
        const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, option.widget);
        const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, option.widget);
        box.rect = QRect(option.rect.center() - QPoint(w / 2, h / 2), QSize(w, h));
        box.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, option.widget);
        if (selected) return;
        p->save();
        p->setPen(QColor(255, 150, 50));
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        p->drawLine(option.rect.topRight(), option.rect.bottomRight());
        p->restore();
    }
};

} // namespace

void applyListGridLook(QTableView* view) {
    view->setItemDelegate(new ListGridDelegate(view));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    view->verticalHeader()->setFixedWidth(14);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view->horizontalHeader()->setHighlightSections(false);
}

ListGrid::ListGrid(Dataset& ds, QWidget* parent)
    : QTableView(parent), ds_(ds), model_(new DatasetModel(ds, this)) {
    setObjectName(QStringLiteral("DBGrid1"));
    setModel(model_);
    applyListGridLook(this);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid: its cells are read, never typed in.
    setTabKeyNavigation(false);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& cur) {
        if (cur.isValid() && cur.row() != ds_.recNo()) ds_.moveTo(cur.row());
    });
    connect(&ds_, &Dataset::currentChanged, this, [this] { syncFromDataset(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        setUpColumns(hidden_, widths_);
        syncFromDataset();
    });
    // Other rows under the same columns (a search, a save): the set-up stands, the cursor row is shown.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { syncFromDataset(); });
}

void ListGrid::setUpColumns(const QStringList& hidden, const QHash<QString, int>& widths) {
    hidden_ = hidden;
    widths_ = widths;
    for (int c = 0; c < model_->columnCount(); ++c) {
        const QString name = ds_.fieldName(c);
        setColumnHidden(c, name == QStringLiteral("编号") || hidden.contains(name));
        if (widths.contains(name))
            setColumnWidth(c, widths.value(name));
        else
            setColumnWidth(c, titleWidth(name));
    }
}

int ListGrid::titleWidth(const QString& name) {
    auto it = titleWidths_.constFind(name);
    if (it == titleWidths_.constEnd())
        it = titleWidths_.insert(name, qMax(80, fontMetrics().horizontalAdvance(name) + 30));
    return *it;
}

void ListGrid::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) titleWidths_.clear();
    QTableView::changeEvent(e);
}

void ListGrid::setCheckColumn(const QString& name) {
    model_->setCheckColumn(name);
}

QList<int> ListGrid::visibleColumns() const {
    QList<int> out;
    for (int v = 0; v < model_->columnCount(); ++v) {
        const int c = horizontalHeader()->logicalIndex(v);
        if (!isColumnHidden(c)) out << c;
    }
    return out;
}

void ListGrid::syncFromDataset() {
    const int r = ds_.recNo();
    if (r < 0 || r >= model_->rowCount()) return;
    const QModelIndex cur = currentIndex();
    if (cur.isValid() && cur.row() == r) return;
    int col = 0;
    const QList<int> vis = visibleColumns();
    if (!vis.isEmpty()) col = vis.first();
    selectionModel()->setCurrentIndex(model_->index(r, col),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
