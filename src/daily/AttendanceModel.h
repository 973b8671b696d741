#pragma once

#include "daily/Attendance.h"

#include <QAbstractTableModel>

// The morning window's grid: the class's children of the day with their status and remark. The
// status is changed by setStatus() or cycle(); the remark is typed in its cell.
class AttendanceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Row, Number, Name, Status, Remark, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setEntries(const QList<AttendanceEntry>& entries);
    const QList<AttendanceEntry>& entries() const { return entries_; }

    void setStatus(int row, const QString& status);
    // The next status in the order offered, after the last the first again.
    void cycle(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

signals:
    // A status or remark was changed by the operator.
    void edited();

private:
    QList<AttendanceEntry> entries_;
};
