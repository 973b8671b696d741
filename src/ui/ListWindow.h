#pragma once

#include "printing/Report.h"
#include "ui/AppContext.h"
#include "ui/ListGrid.h"

#include <QDialog>
#include <QStyle>
#include <functional>

class QHBoxLayout;
class QToolBar;
class QToolButton;
class QVBoxLayout;

// What every list window shares: a toolbar, a filter bar, a grid over one shared dataset;
// "修改"/"删除" silent on a closed or empty list; double click = "修改"; the delete question;
// printing with the print-time label; "导出"; leaving switches the filter off and closes the dataset.
class ListWindow : public QDialog {
    Q_OBJECT
public:
    ListWindow(AppContext& ctx, Dataset& ds, QWidget* parent = nullptr);

    Dataset& dataset() const { return ds_; }
    ListGrid* grid() const { return DBGrid1; }
    // Open and holding at least one visible row.
    bool hasRows() const { return ds_.isOpen() && ds_.recordCount() > 0; }

protected:
    QToolButton* addToolButton(const QString& objectName, const QString& caption, QStyle::StandardPixmap icon,
                               std::function<void()> handler);
    void addToolSeparator();
    // The filter bar, between toolbar and grid; hidden until something is put in it.
    QHBoxLayout* filterBar();
    QVBoxLayout* body() const { return body_; }

    // What a double click does ("修改" in every list).
    virtual void modifyCurrent() {}

    // Delete the current row after the question; silent on an empty list.
    void deleteCurrent();
    // Sets the print-time label ("打印时间：" + today + two spaces) and previews the report.
    void printReport(Report report);
    void exportRows(const QString& suggestedName);

    // Opens the dataset (engine errors shown); true when open.
    bool openDataset();

    void done(int r) override;
    void closeEvent(QCloseEvent* e) override;

    AppContext& ctx_;
    Dataset& ds_;
    ListGrid* DBGrid1;

private:
    void leave();
    QToolBar* toolBar_;
    QWidget* filterWidget_;
    QHBoxLayout* filterLayout_;
    QVBoxLayout* body_;
};
