#pragma once

#include "accounts/MealRefund.h"

#include <QAbstractTableModel>

// The refund window's grid: the children away in the month, each ticked for a refund unless it
// cannot be refunded (its note says why).
class MealRefundModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Chosen, Number, Name, Standard, MealFee, Away, Amount, Note, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // Every refundable line ticked.
    void setLines(const QList<MealRefundLine>& lines);
    const QList<MealRefundLine>& lines() const { return lines_; }
    bool isChosen(int row) const { return chosen_.value(row); }
    void setChosen(int row, bool on);
    void toggle(int row) { setChosen(row, !isChosen(row)); }
    // The ticked lines.
    QList<MealRefundLine> chosen() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

signals:
    void choiceChanged();

private:
    QList<MealRefundLine> lines_;
    QList<bool> chosen_;
};
