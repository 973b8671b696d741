#pragma once

#include "core/Money.h"
#include "core/Progress.h"
#include "printing/PageStore.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class Dataset;

// A banded list report described as data: the engine lays it out over a dataset's visible rows.
struct ReportColumn {
    enum class Format { Auto, Text, Money, Date, Integer };
    QString caption;
    QString field;       // dataset column
    double widthMm = 25; // the column's share of the table (see Report)
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    Format format = Format::Auto;
    // A running total in place of the field's own value: the report's runningFrom plus the field
    // (a money column) over this line and every line before it, in the lines' order.
    bool running = false;
};

// Bands: the title once on the first page (with leftHeader/rightHeader below it), the column
// captions at the top of every page, one boxed line per visible row, then the summary when
// sumField is set, and the page number at the foot of every page. Nothing is cut off: text that
// does not fit its cell wraps inside it and the line grows to hold all of it; a line that does not
// fit what is left of a page goes to the next one, and one taller than a page continues over the
// next pages.
// Columns are sized from what they print, the same on every page: each at least as wide as its
// widest figure (an amount, a date, a number: a text is broken only at a space or between Chinese
// characters, so a figure is never broken), and as wide as its widest text where the page holds
// that; the widths given are the columns' shares of what is left, and the table is as wide as they
// sum to (or its texts need) within the printable width, centred. When the figures alone are wider
// than the page, the report's type (cellPt) shrinks in half points, down to 6 pt. The sum has a
// cell as wide as its figure, its right edge on its column's, the caption beside it.
// Item roles: "title", "leftHeader", "rightHeader", "header", "detail", "summary", "note", "page".
struct Report {
    enum class Paper { A4Portrait, A4Landscape };
    Paper paper = Paper::A4Portrait;
    QString title;
    QString leftHeader; // e.g. "打印时间：2024-05-17  "
    QString rightHeader;
    QList<ReportColumn> columns;
    QString summaryCaption; // summary band shown when sumField is set
    QString sumField;       // a money column: its exact sum is printed (0.00 for no rows)
    QStringList moreSums;   // further money columns after sumField's, each summed under its column
    Money runningFrom;      // where the running columns start (a balance brought forward)
    QString note;           // a line under the summary band (a balance carried forward)
    double rowHeightMm = 7;
    double cellPt =
        10; // type of the column header, the lines and the summary (a report of many columns sets it smaller)
    bool pageNumbers = true; // "第 1 页 / 共 3 页" at the foot
    // A picture (a chart) on the first page between the labels and the table, across the printable
    // width and pictureHeightMm high; made for the size it gets, in mm, so that it is drawn at the
    // printer's resolution whatever the paper. Item role "picture".
    std::function<QImage(const QSizeF& sizeMm)> picture;
    double pictureHeightMm = 0;

    QSizeF pageSizeMm() const;
};

// Lays the report out over the dataset's visible rows, in their order, from the first row.
// The dataset's cursor is left where it was. A closed or empty dataset still gives one page.
// The pages carry a relayout that sets the same rows on another paper. A sum beyond the range of
// amounts (rows written by another program) throws DbError(sumOutOfRange()). The progress hears as
// the rows are read, measured and counted into pages; stopped there, it throws Cancelled.
PageStore layoutReport(const Report& report, const Dataset& rows, Progress& progress = Progress::none());
QString sumOutOfRange();
// The same over rows of cell texts made by the caller (figures worked out rather than read), one
// text per column; no summary band.
PageStore layoutReport(const Report& report, const QList<QStringList>& rows);

// How a report cell shows a value: money "0.00", dates yyyy-mm-dd, yes/no 是/否, NULL empty.
QString reportText(const QVariant& value, ReportColumn::Format format = ReportColumn::Format::Auto);
