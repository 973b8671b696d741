#include "accounts/MealRefundModel.h"

#include <QColor>

void MealRefundModel::setLines(const QList<MealRefundLine>& lines) {
    beginResetModel();
    lines_ = lines;
    chosen_.clear();
    for (const MealRefundLine& l : lines_)
        chosen_ << l.refundable();
    endResetModel();
    emit choiceChanged();
}

void MealRefundModel::setChosen(int row, bool on) {
    if (row < 0 || row >= lines_.size() || !lines_[row].refundable() || chosen_[row] == on) return;
    chosen_[row] = on;
    const QModelIndex i = index(row, Chosen);
    emit dataChanged(i, i);
    emit choiceChanged();
}

QList<MealRefundLine> MealRefundModel::chosen() const {
    QList<MealRefundLine> out;
    for (qsizetype i = 0; i < lines_.size(); ++i)
        if (chosen_[i]) out << lines_[i];
    return out;
}

int MealRefundModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(lines_.size());
}

int MealRefundModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MealRefundModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= lines_.size()) return {};
    const MealRefundLine& l = lines_[index.row()];
    const int c = index.column();
    if (role == Qt::CheckStateRole && c == Chosen) return chosen_[index.row()] ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DisplayRole) {
        switch (c) {
        case Number:
            return l.number;
        case Name:
            return l.name;
        case Standard:
            return l.standard;
        case MealFee:
            return l.standard.isEmpty() ? QString() : l.mealFee.toString();
        case Away:
            return l.away;
        case Amount:
            return l.amount.isZero() ? QString() : l.amount.toString();
        case Note:
            return l.note;
        }
    }
    if (role == Qt::TextAlignmentRole && (c == MealFee || c == Amount || c == Away))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ForegroundRole && !l.refundable()) return QColor(128, 128, 128);
    return {};
}

QVariant MealRefundModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    static const char* titles[] = {"退费",   "学号",     "姓名",     "收费标准",
                                   "伙食费", "缺勤天数", "退费金额", "说明"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}
