#include "ui/DatasetModel.h"

#include "core/Money.h"
#include "data/Dataset.h"
#include "data/ValueText.h"

#include <QSize>

DatasetModel::DatasetModel(Dataset& ds, QObject* parent) : QAbstractTableModel(parent), ds_(ds) {
    columns_ = ds_.fieldCount();
    connect(&ds_, &Dataset::opened, this, &DatasetModel::reset);
    connect(&ds_, &Dataset::closed, this, &DatasetModel::reset);
    connect(&ds_, &Dataset::rowsChanged, this, &DatasetModel::rowsChanged);
    rows_ = ds_.isOpen() ? ds_.recordCount() : 0;
}

void DatasetModel::reset() {
    beginResetModel();
    columns_ = ds_.isOpen() ? ds_.fieldCount() : 0;
    rows_ = ds_.isOpen() ? ds_.recordCount() : 0;
    endResetModel();
}

void DatasetModel::rowsChanged() {
    if (!ds_.isOpen() || ds_.fieldCount() != columns_) {
        reset();
        return;
    }
    if (rows_ > 0) {
        beginRemoveRows({}, 0, rows_ - 1);
        rows_ = 0;
        endRemoveRows();
    }
    if (const int n = ds_.recordCount(); n > 0) {
        beginInsertRows({}, 0, n - 1);
        rows_ = n;
        endInsertRows();
    }
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_;
}

QString DatasetModel::displayText(const QVariant& v) {
    return valueText(v);
}

void DatasetModel::setCheckColumn(const QString& name) {
    checkColumn_ = name;
    reset();
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= columns_) return {};
    const int row = index.row(), column = index.column();
    // Painting asks for several roles of every cell shown: each answered from the stored value,
    // without making the others.
    if (!checkColumn_.isEmpty() && ds_.fieldName(column) == checkColumn_) {
        if (role == Qt::CheckStateRole) {
            const QVariant v = ds_.value(row, column);
            return !v.isNull() && v.toBool() ? Qt::Checked : Qt::Unchecked;
        }
        if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
        if (role == Qt::EditRole) return ds_.value(row, column);
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return ds_.displayText(row, column);
    case Qt::EditRole:
        return ds_.value(row, column);
    case Qt::TextAlignmentRole:
        return ds_.fieldType(column) == FieldType::Money ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                         : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole) return ds_.fieldName(section);
    if (o == Qt::Horizontal && role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    if (o == Qt::Horizontal && role == Qt::SizeHintRole && titleSize_)
        return titleSize_(ds_.fieldName(section));
    // The narrow strip at the left of a list marks rows; it shows no row numbers.
    if (o == Qt::Vertical && role == Qt::DisplayRole) return QString();
    // Its size is fixed by the grid: giving it here spares measuring every row's header when a
    // list is read.
    if (o == Qt::Vertical && role == Qt::SizeHintRole) return QSize(1, 1);
    return QAbstractTableModel::headerData(section, o, role);
}
