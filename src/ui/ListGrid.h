#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTableView>

class Dataset;
class DatasetModel;

// The look of the list grids on a grid over a model of its own (rows a window makes itself): the
// shared colours and check boxes, row height, centred titles, one whole row selected.
void applyListGridLook(QTableView* view);

// The list grid every list window uses: read-only, whole-row selection, centred titles, key hidden,
// the shared colours; the grid's current row and the dataset's cursor follow each other.
class ListGrid : public QTableView {
    Q_OBJECT
public:
    ListGrid(Dataset& ds, QWidget* parent = nullptr);

    Dataset& dataset() const { return ds_; }
    DatasetModel* datasetModel() const { return model_; }

    // Column set-up after the dataset is opened: hides the named columns ("编号" always) and sets widths
    // (px).
    void setUpColumns(const QStringList& hidden = {}, const QHash<QString, int>& widths = {});
    // A yes/no column shown as a check box, ticked for yes.
    void setCheckColumn(const QString& name);
    // Columns shown, in order: (dataset column index, title).
    QList<int> visibleColumns() const;

    // Lays the titles out for every grid of the run ahead of their first list (a list's titles are
    // otherwise laid out when it first opens): the start-up does it while the sign-in waits.
    static void measureTitles(const QStringList& titles);

private:
    void syncFromDataset();
    // A column's width without a given one: from its title, measured once per font.
    int titleWidth(const QString& name);
    Dataset& ds_;
    DatasetModel* model_;
    QStringList hidden_;
    QHash<QString, int> widths_;
};
