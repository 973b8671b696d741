#pragma once

#include "core/Money.h"
#include "data/BookItems.h"

#include <QList>
#include <QObject>

class CurrencyEdit;
class Messages;
class QWidget;

// The amount boxes of a booking or payment window: one box per item (CurrencyEdit1 … in the
// items' order), then the amount taken off (a refund, a deduction) and the read-only total, named
// on in the same way. The total is the items less what is taken off, recomputed at every change
// of any of them; it may become negative. The window lays the boxes out with its own captions.
class AmountBoxes : public QObject {
    Q_OBJECT
public:
    AmountBoxes(QWidget* window, const QList<BookItem>& items);

    const QList<BookItem>& items() const { return items_; }
    QList<CurrencyEdit*> itemBoxes;
    CurrencyEdit* takenOffBox;
    CurrencyEdit* totalBox;

    QList<Money> amounts() const;
    Money takenOff() const;
    // What the total box shows.
    Money total() const;

    // Every box 0.00.
    void clear();
    // The items from a standard (items' order); what is taken off stays, the total follows.
    void setAmounts(const QList<Money>& amounts);
    void recompute();

    // Each item box, then the box taken off, must hold an amount: else the message naming its
    // caption (the item's label; takenOffCaption for the last), the focus in the box.
    bool validate(Messages& messages, const QString& takenOffCaption) const;

private:
    const QList<BookItem>& items_;
};
