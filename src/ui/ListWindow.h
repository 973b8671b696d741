#pragma once

#include "printing/Report.h"
#include "ui/AppContext.h"
#include "ui/ListGrid.h"

#include <QDialog>
#include <QStyle>
#include <functional>

class EntryWindow;
class FilterBar;
class QToolBar;
class QToolButton;
class QVBoxLayout;

// What every list window shares: a toolbar, a filter bar, a grid over one shared dataset; the
// editor opened for "增加" and "修改" ("修改"/"删除" silent on a closed or empty list, double click
// = "修改"); the delete question; "查询" from the filter bar; printing with the print-time label;
// "导出"; leaving switches the filter off and closes the dataset.
class ListWindow : public QDialog {
    Q_OBJECT
public:
    ListWindow(AppContext& ctx, Dataset& ds, QWidget* parent = nullptr);

    // The dataset of the grid shown (ds_ unless the window has switched grids).
    Dataset& dataset() const { return DBGrid1->dataset(); }
    ListGrid* grid() const { return DBGrid1; }
    // Open and holding at least one visible row.
    bool hasRows() const { return dataset().isOpen() && dataset().recordCount() > 0; }

protected:
    // A toolbar button with the picture every list shows for that caption (增加, 修改, 删除, 打印, 导出,
    // 退出, 查询 …; icons::command), so the same command looks the same in every window.
    QToolButton* addToolButton(const QString& objectName, const QString& caption,
                               std::function<void()> handler);
    // The style's picture for a caption, shown when no icon theme has the caption's picture.
    static QStyle::StandardPixmap standardIcon(const QString& caption);
    QToolButton* addToolButton(const QString& objectName, const QString& caption,
                               QStyle::StandardPixmap fallback, std::function<void()> handler);
    void addToolSeparator();
    // The toolbar of a register: SpeedButton1 "增加", SpeedButton2 "修改", SpeedButton3 "删除", then
    // SpeedButton4 "打印" (print), SpeedButton5 "导出" (the rows, as exportName), SpeedButton6 "退出".
    void addRegisterButtons(std::function<void()> print, const QString& exportName);
    // The end of every list's toolbar: a separator, SpeedButton4 "打印" (print), SpeedButton5 "导出"
    // (the rows, as exportName), a separator and SpeedButton6 "退出".
    void addPrintExportExit(std::function<void()> print, const QString& exportName);
    // The same where the export's name is made when it is asked for (a month or class in it); the
    // first separator only where buttons stand before.
    void addPrintExportExit(std::function<void()> print, std::function<QString()> exportName);
    // The filter bar, between toolbar and grid; made and shown when first asked for.
    FilterBar* filterBar();
    QVBoxLayout* body() const { return body_; }

    // The editor of the list's records.
    void setEditor(EntryWindow* editor) { editor_ = editor; }
    // "增加": the editor readied for a new record and shown modally.
    void addRecord();
    // "修改": the editor readied for the current row and shown modally; silent on an empty list.
    void changeRecord();
    // What a double click does: "修改".
    virtual void modifyCurrent() { changeRecord(); }

    // Opens the list's dataset (engine errors shown); true when open. A list with a period reads
    // only that period's rows.
    bool openList();
    // The opening of a list with a period: the period's boxes and filter, the other choices of
    // the bar cleared, the dataset opened.
    bool openPeriod(const QDate& from, const QDate& to);
    // The opening of a book: the period from the first of the current month to today.
    bool openMonth();
    // "查询": the filter bar's condition on the dataset (filter switched off, set, on again). A
    // period outside the rows read so far reads the new period's rows; otherwise nothing is read
    // again. A period box that is not a date is refused with a message. A list that reads its
    // rows otherwise overrides it.
    virtual void query();

    // For a list that shows one of several registers: puts grid in the place of the one shown,
    // so that the shared buttons, printing, export and closing work on its dataset.
    void showGrid(ListGrid* grid);

    // Delete the current row after the question; silent on an empty list.
    void deleteCurrent();
    // Sets the print-time label ("打印时间：" + today + two spaces) and previews the report;
    // documentName (the report window's caption) names the print job when given.
    void printReport(Report report, const QString& documentName = QString());
    void exportRows(const QString& suggestedName);

    // The column set-up of the list: the key 编号 and the named columns hidden, the given widths
    // (px); kept for every reopening of the dataset.
    void setUpColumns(const QStringList& hidden = {}, const QHash<QString, int>& widths = {});

    void done(int r) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    AppContext& ctx_;
    Dataset& ds_;
    ListGrid* DBGrid1;

private:
    void leave();
    void wireGrid(ListGrid* grid);
    QToolBar* toolBar_;
    FilterBar* filterBar_ = nullptr;
    QVBoxLayout* body_;
    QList<ListGrid*> wired_;
    EntryWindow* editor_ = nullptr;
};
