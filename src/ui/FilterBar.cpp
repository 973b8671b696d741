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

FilterBar::FilterBar(QWidget* parent) : QWidget(parent), layout_(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("Panel1"));
    layout_->setContentsMargins(6, 2, 6, 2);
    layout_->addStretch(1);
}

void FilterBar::addWidget(const QString& caption, QWidget* field) {
    // Before the stretch that keeps everything at the left.
    const int at = layout_->count() - 1;
    if (!caption.isEmpty()) {
        if (at > 0) layout_->insertSpacing(at, 12);
        layout_->insertWidget(layout_->count() - 1, entry::caption(new QLabel(caption, this), field));
    }
    layout_->insertWidget(layout_->count() - 1, field);
}

void FilterBar::addPeriod(const QString& column, const QString& caption) {
    periodColumn_ = column;
    DateEdit1 = new DateEdit(this);
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit2 = new DateEdit(this);
    DateEdit2->setObjectName(QStringLiteral("DateEdit2"));
    for (DateEdit* d : {DateEdit1, DateEdit2})
        d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 40);
    addWidget(caption, DateEdit1);
    layout_->insertWidget(layout_->count() - 1,
                          entry::caption(new QLabel(QStringLiteral("至"), this), DateEdit2));
    layout_->insertWidget(layout_->count() - 1, DateEdit2);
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
    layout_->insertSpacing(layout_->count() - 1, 12);
    layout_->insertWidget(layout_->count() - 1, b);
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
