#include "daily/AttendanceModel.h"

#include "data/AttendanceBook.h"

#include <QColor>
#include <QFont>

void AttendanceModel::setEntries(const QList<AttendanceEntry>& entries) {
    beginResetModel();
    entries_ = entries;
    endResetModel();
}

void AttendanceModel::setStatus(int row, const QString& status) {
    if (row < 0 || row >= entries_.size() || !attendance::statuses().contains(status)) return;
    if (entries_[row].status == status) return;
    entries_[row].status = status;
    const QModelIndex i = index(row, Status);
    emit dataChanged(i, i);
    emit edited();
}

void AttendanceModel::cycle(int row) {
    if (row < 0 || row >= entries_.size()) return;
    const QStringList& all = attendance::statuses();
    const qsizetype at = all.indexOf(entries_[row].status);
    setStatus(row, all[(at + 1) % all.size()]);
}

int AttendanceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(entries_.size());
}

int AttendanceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AttendanceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= entries_.size()) return {};
    const AttendanceEntry& e = entries_[index.row()];
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case Row:
            return index.row() + 1;
        case Number:
            return e.number;
        case Name:
            return e.name;
        case Status:
            return e.status;
        case Remark:
            return e.remark;
        }
    }
    if (role == Qt::TextAlignmentRole && (index.column() == Row || index.column() == Status))
        return int(Qt::AlignCenter);
    // Who is away stands out at a glance.
    if (role == Qt::ForegroundRole && index.column() == Status && attendance::isAway(e.status))
        return QColor(200, 30, 30);
    if (role == Qt::FontRole && index.column() == Status && attendance::isAway(e.status)) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return {};
}

bool AttendanceModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() != Remark) return false;
    const QString text = value.toString();
    if (entries_[index.row()].remark == text) return true;
    entries_[index.row()].remark = text;
    emit dataChanged(index, index);
    emit edited();
    return true;
}

Qt::ItemFlags AttendanceModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == Remark) f |= Qt::ItemIsEditable;
    return f;
}

QVariant AttendanceModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    static const char* titles[] = {"序号", "学号", "姓名", "状态", "备注"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}
