#include "ui/AmountBoxes.h"

#include "ui/CurrencyEdit.h"
#include "ui/EntryKit.h"

#include "data/DbError.h"

AmountBoxes::AmountBoxes(QWidget* window, const QList<BookItem>& items) : QObject(window), items_(items) {
    auto box = [window](qsizetype n) {
        auto* e = new CurrencyEdit(window);
        e->setObjectName(QStringLiteral("CurrencyEdit%1").arg(n));
        e->setMinimumWidth(110);
        return e;
    };
    for (qsizetype i = 0; i < items_.size(); ++i)
        itemBoxes << box(i + 1);
    takenOffBox = box(items_.size() + 1);
    totalBox = box(items_.size() + 2);
    totalBox->setReadOnly(true);
    totalBox->setFocusPolicy(Qt::NoFocus);
    for (CurrencyEdit* e : itemBoxes)
        connect(e, &CurrencyEdit::valueChanged, this, &AmountBoxes::recompute);
    connect(takenOffBox, &CurrencyEdit::valueChanged, this, &AmountBoxes::recompute);
}

QList<Money> AmountBoxes::amounts() const {
    QList<Money> out;
    for (const CurrencyEdit* e : itemBoxes)
        out << e->value();
    return out;
}

Money AmountBoxes::takenOff() const {
    return takenOffBox->value();
}

Money AmountBoxes::total() const {
    return totalBox->value();
}

void AmountBoxes::recompute() {
    // No total of what boxes can hold leaves the range; should one do so, the box stays empty.
    try {
        totalBox->setValue(bookitems::total(amounts(), takenOff()));
    } catch (const DbError&) {
        totalBox->clear();
    }
}

void AmountBoxes::clear() {
    for (CurrencyEdit* e : itemBoxes)
        e->setValue({});
    takenOffBox->setValue({});
    recompute();
}

void AmountBoxes::setAmounts(const QList<Money>& amounts) {
    for (qsizetype i = 0; i < itemBoxes.size(); ++i)
        itemBoxes[i]->setValue(amounts.value(i));
    recompute();
}

bool AmountBoxes::validate(Messages& messages, const QString& takenOffCaption) const {
    for (qsizetype i = 0; i < itemBoxes.size(); ++i)
        if (!entry::checkAmount(messages, itemBoxes[i], items_[i].label)) return false;
    return entry::checkAmount(messages, takenOffBox, takenOffCaption);
}
