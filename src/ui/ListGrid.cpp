#include "ui/ListGrid.h"

#include "data/Dataset.h"
#include "ui/DatasetModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QtMath>

namespace {

// A cell's text laid out once and kept, cut off with "…" where it does not fit: a list shows the same
// texts again and again (a class, a date, 男 and 女), and laying a text out costs far more than
// drawing it.
class TextCache {
public:
    const QStaticText& text(const QString& text, const QStyleOptionViewItem& option, int width,
                            Qt::Alignment align) {
        if (!(option.font == font_)) {
            font_ = option.font;
            texts_.clear();
        }
        Key key{text, width, int(align)};
        if (const auto it = texts_.constFind(key); it != texts_.constEnd()) return *it;
        // Enough for the cells of a few screens; a new set then starts over.
        if (texts_.size() >= 4096) texts_.clear();
        QString shown = text;
        if (option.fontMetrics.horizontalAdvance(text) > width)
            shown = option.fontMetrics.elidedText(text, option.textElideMode, width);
        QStaticText t(shown);
        t.setTextFormat(Qt::PlainText);
        t.setTextWidth(width);
        t.setTextOption(QTextOption(align));
        t.setPerformanceHint(QStaticText::AggressiveCaching);
        t.prepare(QTransform(), font_);
        return *texts_.insert(std::move(key), t);
    }

private:
    struct Key {
        QString text;
        int width;
        int align;
        bool operator==(const Key& o) const { return width == o.width && align == o.align && text == o.text; }
    };
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.text, k.width, k.align); }
    QFont font_;
    QHash<Key, QStaticText> texts_;
};

class ListGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (const QVariant check = index.data(Qt::CheckStateRole); check.isValid()) {
            paintCheck(p, option, check.toInt() == Qt::Checked);
            return;
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        const Qt::Alignment align(index.data(Qt::TextAlignmentRole).toInt());
        if (option.state & QStyle::State_Selected) {
            p->fillRect(option.rect, QColor(50, 255, 50));
            p->setPen(QColor(255, 50, 50));
            p->drawText(option.rect.adjusted(3, 0, -3, 0), int(align) | Qt::TextSingleLine,
                        option.fontMetrics.elidedText(text, Qt::ElideRight, option.rect.width() - 6));
            return;
        }
        if (!paintText(p, option, text, align)) {
            QStyleOptionViewItem opt(option);
            initStyleOption(&opt, index);
            opt.state &= ~QStyle::State_HasFocus;
            QStyledItemDelegate::paint(p, opt, index);
        }
        gridLines(p, option.rect);
    }

private:
    // The cell's lines at its bottom and right, as filled pixels: the same pixels as drawn lines, at a
    // fraction of the cost.
    static void gridLines(QPainter* p, const QRect& r) {
        const QColor line(255, 150, 50);
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), line);
        p->fillRect(QRect(r.right(), r.top(), 1, r.height()), line);
    }

    // A one-line text where the style draws it, in its colour, cut off with "…" where it does not fit;
    // false for a text of several lines or other control characters, which the style draws itself.
    bool paintText(QPainter* p, const QStyleOptionViewItem& option, const QString& text,
                   Qt::Alignment align) const {
        for (QChar c : text)
            if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                return false;
        if (text.isEmpty()) return true;
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const QRect box = option.rect.adjusted(margin, 0, -margin, 0);
        const Qt::Alignment h = QStyle::visualAlignment(option.direction, align) & Qt::AlignHorizontal_Mask;
        const QStaticText& laid = cache_.text(text, option, box.width(), h);
        const int height = qCeil(laid.size().height());
        const QRect line = QStyle::alignedRect(option.direction, align & Qt::AlignVertical_Mask,
                                               QSize(box.width(), height), box);
        QPalette::ColorGroup cg =
            option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (cg == QPalette::Normal && !(option.state & QStyle::State_Active)) cg = QPalette::Inactive;
        p->save();
        p->setFont(option.font);
        p->setPen(option.palette.color(cg, QPalette::Text));
        p->drawStaticText(line.topLeft(), laid);
        p->restore();
        return true;
    }

    mutable TextCache cache_;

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
        gridLines(p, option.rect);
    }
};

// A title's size in a header of this font, and its width as a column's without a width given; laid
// out once per font and title for every grid of the run.
struct TitleMeasure {
    QSize header;
    int column = 0;
};

TitleMeasure measureTitle(const QHeaderView* header, const QString& title) {
    static QHash<QString, TitleMeasure> known;
    const QString key = header->font().key() + QLatin1Char('\n') + title;
    if (const auto it = known.constFind(key); it != known.constEnd()) return *it;
    // As the header measures a section, in its own font.
    QStyleOptionHeader opt;
    opt.initFrom(header);
    opt.orientation = Qt::Horizontal;
    opt.text = title;
    opt.textAlignment = Qt::AlignCenter;
    const QSize size = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header);
    const TitleMeasure m{size, qMax(80, opt.fontMetrics.horizontalAdvance(title) + 30)};
    known.insert(key, m);
    return m;
}

} // namespace

void applyListGridLook(QTableView* view) {
    view->setItemDelegate(new ListGridDelegate(view));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 8);
    // Every row as high as the next: the grid works out where a row stands without asking it.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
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
    model_->setTitleSize(
        [this](const QString& title) { return measureTitle(horizontalHeader(), title).header; });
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

void ListGrid::measureTitles(const QStringList& titles) {
    const QHeaderView header(Qt::Horizontal);
    for (const QString& t : titles)
        measureTitle(&header, t);
}

int ListGrid::titleWidth(const QString& name) {
    return measureTitle(horizontalHeader(), name).column;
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
