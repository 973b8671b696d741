#include "ui/EntryWindow.h"

#include "core/Dates.h"
#include "ui/CurrencyEdit.h"
#include "ui/DateEdit.h"
#include "ui/EntryKit.h"
#include "ui/Guard.h"
#include "ui/Openers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

EntryWindow::EntryWindow(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

QLabel* EntryWindow::addField(QGridLayout* grid, int row, int col, const QString& caption, QWidget* field,
                              Qt::Alignment labelAlign, int fieldSpan) {
    auto* label = new QLabel(caption, this);
    label->setAlignment(labelAlign);
    entry::caption(label, field);
    grid->addWidget(label, row, col * 2, labelAlign & Qt::AlignTop ? Qt::AlignTop : Qt::Alignment());
    grid->addWidget(field, row, col * 2 + 1, 1, fieldSpan);
    return label;
}

void EntryWindow::finishLayout(QLayout* content, QPushButton* save, QPushButton* cancel) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {save, cancel}) {
        b->setMinimumWidth(88);
        buttons->addWidget(b);
    }
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(14, 14, 14, 12);
    body->setSpacing(12);
    body->addLayout(content);
    body->addLayout(buttons);
    body->setSizeConstraint(QLayout::SetFixedSize);
}

void EntryWindow::finishFields() {
    entry::install(this);
}

bool EntryWindow::passes(const Check& check, std::initializer_list<std::pair<const char*, QWidget*>> boxes) {
    if (!check) return true;
    QWidget* box = nullptr;
    for (const auto& [column, w] : boxes)
        if (QString::fromUtf8(column) == check->column) box = w;
    if (box) reveal(box);
    const QString title = QStringLiteral("提示信息");
    switch (check->icon) {
    case Refusal::Icon::Error:
        ctx_.messages.error(title, check->message);
        break;
    case Refusal::Icon::Information:
        ctx_.messages.info(title, check->message);
        break;
    case Refusal::Icon::Warning:
        ctx_.messages.warning(title, check->message);
        break;
    }
    if (box) box->setFocus();
    return false;
}

bool EntryWindow::require(QLineEdit* edit, const QString& message) {
    if (!edit->text().trimmed().isEmpty()) return true;
    reveal(edit);
    ctx_.messages.hint(message);
    edit->setFocus();
    return false;
}

bool EntryWindow::require(QComboBox* box, const QString& message) {
    if (!box->currentText().trimmed().isEmpty()) return true;
    reveal(box);
    ctx_.messages.hint(message);
    box->setFocus();
    return false;
}

bool EntryWindow::validDates(std::initializer_list<std::pair<DateEdit*, QString>> boxes) {
    for (const auto& [box, caption] : boxes) {
        if (box->isValidInput()) continue;
        reveal(box);
        entry::checkDate(ctx_.messages, box, caption);
        return false;
    }
    return true;
}

bool EntryWindow::requiredDates(std::initializer_list<std::pair<DateEdit*, QString>> boxes) {
    for (const auto& [box, caption] : boxes) {
        if (box->date().isValid()) continue;
        reveal(box);
        entry::checkRequiredDate(ctx_.messages, box, caption);
        return false;
    }
    return true;
}

bool EntryWindow::validAmounts(std::initializer_list<std::pair<CurrencyEdit*, QString>> boxes) {
    for (const auto& [box, caption] : boxes) {
        if (box->isValidInput()) continue;
        reveal(box);
        entry::checkAmount(ctx_.messages, box, caption);
        return false;
    }
    return true;
}

QString EntryWindow::value(const QLineEdit* edit) {
    return edit->text().trimmed();
}
QString EntryWindow::value(const QComboBox* box) {
    return box->currentText().trimmed();
}
QString EntryWindow::value(const QPlainTextEdit* memo) {
    return memo->toPlainText().trimmed();
}

QVariant EntryWindow::value(const DateEdit* date) {
    const QDate d = date->date();
    return d.isValid() ? QVariant(dates::toText(d)) : QVariant();
}

QVariant EntryWindow::value(const CurrencyEdit* amount) {
    return QVariant::fromValue(amount->value());
}

void EntryWindow::fill(QLineEdit* edit, const QVariant& v) {
    edit->setText(v.isNull() ? QString() : v.toString());
}
void EntryWindow::fill(QComboBox* box, const QVariant& v) {
    entry::selectStored(box, v.isNull() ? QString() : v.toString());
}
void EntryWindow::fill(QPlainTextEdit* memo, const QVariant& v) {
    memo->setPlainText(v.isNull() ? QString() : v.toString());
}
void EntryWindow::fill(DateEdit* date, const QVariant& v) {
    if (v.isNull())
        date->setDate(QDate());
    else
        date->setDate(v.typeId() == QMetaType::QDate ? v.toDate() : dates::fromText(v.toString()));
}
void EntryWindow::fill(CurrencyEdit* amount, const QVariant& v) {
    amount->setValue(v.typeId() == qMetaTypeId<Money>() ? v.value<Money>()
                                                        : Money::parse(v.toString()).value_or(Money{}));
}

bool EntryWindow::refillPickList(QComboBox* box, const std::function<QStringList(DMForm&)>& names) {
    return guarded(ctx_.messages, [&] {
        const QStringList entries = names(ctx_.dm);
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(entries);
        box->setCurrentIndex(-1);
    });
}

void EntryWindow::openSetting(QComboBox* box, const std::function<QStringList(DMForm&)>& names,
                              const std::function<void()>& open) {
    if (open) open();
    guarded(ctx_.messages, [&] {
        const QStringList entries = names(ctx_.dm);
        entry::refill(box, entries);
    });
}

void EntryWindow::showBeginnings() {
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->setCursorPosition(0);
}

void EntryWindow::reveal(QWidget* field) {
    for (QWidget* w = field; w && w != field->window(); w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack) continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(w);
        else
            stack->setCurrentWidget(w);
    }
}

bool EntryWindow::save(Dataset& list, const std::function<void()>& write) {
    if (!entry::withinLimits(ctx_.messages, this)) return false;
    return openers::rewrite(ctx_.messages, list, write);
}
