#pragma once

#include <QAbstractTableModel>
#include <QSize>
#include <functional>

class Dataset;

// A read-only table model over a dataset's visible rows; follows the dataset's open/close/changes.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset& ds, QObject* parent = nullptr);

    Dataset& dataset() const { return ds_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    // The text a grid shows for a value (money 0.00, dates yyyy-mm-dd, yes/no as 是/否).
    static QString displayText(const QVariant& v);

    // A yes/no column shown as a check box (ticked for yes) instead of text.
    void setCheckColumn(const QString& name);
    // The size of a column title, given to the header so that it does not lay out every title
    // again each time the list is read.
    void setTitleSize(std::function<QSize(const QString&)> size) { titleSize_ = std::move(size); }

private:
    void reset();
    // The visible rows changed, the columns did not: rows out and in, so that views keep their
    // column set-up (widths, hidden columns) instead of starting over.
    void rowsChanged();
    Dataset& ds_;
    int columns_ = 0;
    QString checkColumn_;
    std::function<QSize(const QString&)> titleSize_;
    int rows_ = 0; // as the views were last told
};
