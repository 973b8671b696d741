#include "ui/FilterBar.h"

#include "ui/DateEdit.h"
#include "ui/EntryKit.h"
#include "ui/Icons.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>

namespace {

// Lays its items out from the left, each at its own size, going on to the next line where the
// width runs out; a line's items share its middle.
class FlowLayout : public QLayout {
public:
    FlowLayout(QWidget* parent, int across, int down) : QLayout(parent), across_(across), down_(down) {}
    ~FlowLayout() override {
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }
    void addItem(QLayoutItem* item) override { items_.append(item); }
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int i) const override { return items_.value(i); }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < items_.size() ? items_.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect& r) override {
        QLayout::setGeometry(r);
        arrange(r, true);
    }
    // All on one line.
    QSize sizeHint() const override {
        int w = 0, h = 0;
        for (QLayoutItem* item : items_) {
            if (item->isEmpty()) continue;
            w += (w > 0 ? across_ : 0) + item->sizeHint().width();
            h = qMax(h, item->sizeHint().height());
        }
        const QMargins m = contentsMargins();
        return QSize(w + m.left() + m.right(), h + m.top() + m.bottom());
    }
    // The widest item alone on its line.
    QSize minimumSize() const override {
        QSize s;
        for (QLayoutItem* item : items_)
            if (!item->isEmpty()) s = s.expandedTo(item->sizeHint());
        const QMargins m = contentsMargins();
        return s + QSize(m.left() + m.right(), m.top() + m.bottom());
    }

private:
    int arrange(const QRect& rect, bool place) const {
        const QRect r = rect.marginsRemoved(contentsMargins());
        QList<QList<QLayoutItem*>> lines(1);
        int x = 0;
        for (QLayoutItem* item : items_) {
            if (item->isEmpty()) continue;
            const int w = item->sizeHint().width();
            if (!lines.last().isEmpty() && x + across_ + w > r.width()) {
                lines.append(QList<QLayoutItem*>());
                x = 0;
            }
            x += (lines.last().isEmpty() ? 0 : across_) + w;
            lines.last() << item;
        }
        int y = r.top();
        for (const QList<QLayoutItem*>& line : lines) {
            int height = 0;
            for (QLayoutItem* item : line)
                height = qMax(height, item->sizeHint().height());
            int left = r.left();
            for (QLayoutItem* item : line) {
                const QSize s = item->sizeHint();
                if (place) item->setGeometry(QRect(QPoint(left, y + (height - s.height()) / 2), s));
                left += s.width() + across_;
            }
            y += height + down_;
        }
        return y - down_ - r.top() + contentsMargins().top() + contentsMargins().bottom();
    }

    QList<QLayoutItem*> items_;
    int across_, down_;
};

} // namespace

FilterBar::FilterBar(QWidget* parent) : QWidget(parent), layout_(new FlowLayout(this, 12, 4)) {
    setObjectName(QStringLiteral("Panel1"));
    layout_->setContentsMargins(6, 2, 6, 2);
}

QHBoxLayout* FilterBar::group() {
    auto* holder = new QWidget(this);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    layout_->addWidget(holder);
    return row;
}

void FilterBar::addWidget(const QString& caption, QWidget* field) {
    QHBoxLayout* row = group();
    if (!caption.isEmpty()) row->addWidget(entry::caption(new QLabel(caption, this), field));
    row->addWidget(field);
}

void FilterBar::addPeriod(const QString& column, const QString& caption) {
    periodColumn_ = column;
    DateEdit1 = new DateEdit(this);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit2 = new DateEdit(this);
    DateEdit2->setObjectName(QStringLiteral("DateEdit2"));
    for (DateEdit* d : {DateEdit1, DateEdit2})
        d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 40);
    QHBoxLayout* row = group();
    row->addWidget(entry::caption(new QLabel(caption, this), DateEdit1));
    row->addWidget(DateEdit1);
    row->addWidget(entry::caption(new QLabel(QStringLiteral("至"), this), DateEdit2));
    row->addWidget(DateEdit2);
    // Read alone, the second box says what it ends: "查询日期 至".
    QString period = caption;
    period.remove(QChar(0xFF1A)).remove(QLatin1Char(':'));
    DateEdit2->setAccessibleName(period.trimmed() + QStringLiteral(" 至"));
}

QComboBox* FilterBar::addPick(const QString& objectName, const QString& caption, const QString& column) {
    auto* box = new QComboBox(this);
    box->setObjectName(objectName);
    box->setMinimumContentsLength(8);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    addWidget(caption, box);
    parts_.append({Kind::Pick, column, box});
    return box;
}

QLineEdit* FilterBar::addLine(const QString& objectName, const QString& caption) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    addWidget(caption, edit);
    connect(edit, &QLineEdit::returnPressed, this, &FilterBar::queried);
    return edit;
}

QLineEdit* FilterBar::addContains(const QString& objectName, const QString& caption, const QString& column) {
    QLineEdit* edit = addLine(objectName, caption);
    edit->setMinimumWidth(120);
    parts_.append({Kind::Contains, column, edit});
    return edit;
}

QLineEdit* FilterBar::addNumber(const QString& objectName, const QString& caption, const QString& column) {
    QLineEdit* edit = addLine(objectName, caption);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setMaxLength(9);
    edit->setMaximumWidth(70);
    parts_.append({Kind::Number, column, edit});
    return edit;
}

QPushButton* FilterBar::addQueryButton(const QString& objectName) {
    auto* b = new QPushButton(
        icons::command(QStringLiteral("查询"), style()->standardIcon(QStyle::SP_FileDialogContentsView)),
        QStringLiteral("查询"), this);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    group()->addWidget(b);
    connect(b, &QPushButton::clicked, this, &FilterBar::queried);
    return b;
}

void FilterBar::setPeriod(const QDate& from, const QDate& to) {
    if (!hasPeriod()) return;
    DateEdit1->setDate(from);
    DateEdit2->setDate(to);
}

QDate FilterBar::from() const {
    return DateEdit1 ? DateEdit1->date() : QDate();
}
QDate FilterBar::to() const {
    return DateEdit2 ? DateEdit2->date() : QDate();
}

void FilterBar::clearChoices() {
    for (const Part& p : parts_) {
        if (auto* box = qobject_cast<QComboBox*>(p.box))
            box->setCurrentIndex(box->count() > 0 ? 0 : -1);
        else if (auto* edit = qobject_cast<QLineEdit*>(p.box))
            edit->clear();
    }
}

bool FilterBar::validate(Messages& messages) const {
    if (!hasPeriod()) return true;
    for (DateEdit* d : {DateEdit1, DateEdit2}) {
        if (d->date().isValid()) continue;
        messages.hint(QStringLiteral("“%1”不是有效的日期，请按“年-月-日”（如 2024-05-17）输入！")
                          .arg(d->text().trimmed()));
        d->setFocus();
        return false;
    }
    return true;
}

Filter FilterBar::periodFilter() const {
    Filter f;
    if (hasPeriod()) f.addDateRange(periodColumn_, from(), to());
    return f;
}

Filter FilterBar::filter() const {
    Filter f = periodFilter();
    for (const Part& p : parts_) {
        if (auto* box = qobject_cast<QComboBox*>(p.box)) {
            if (box->currentIndex() > 0) f.addEq(p.column, box->currentText());
            continue;
        }
        const QString text = static_cast<QLineEdit*>(p.box)->text().trimmed();
        if (text.isEmpty()) continue;
        if (p.kind == Kind::Contains) {
            f.addContains(p.column, text);
        } else {
            bool ok = false;
            const qlonglong n = text.toLongLong(&ok);
            f.addEq(p.column, ok ? QVariant(n) : QVariant(text));
        }
    }
    return f;
}
