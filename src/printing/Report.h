#pragma once

#include "printing/PageStore.h"

#include <QList>
#include <QString>

class Dataset;

// A banded list report described as data: the engine lays it out over a dataset's visible rows.
struct ReportColumn {
    enum class Format { Auto, Text, Money, Date, Integer };
    QString caption;
    QString field; // dataset column
    double widthMm = 25;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    Format format = Format::Auto;
};

struct Report {
    enum class Paper { A4Portrait, A4Landscape };
    Paper paper = Paper::A4Portrait;
    QString title;
    QString leftHeader;  // e.g. "打印时间：2024-05-17  "
    QString rightHeader;
    QList<ReportColumn> columns;
    QString summaryCaption; // summary band shown when sumField is set
    QString sumField;
    double rowHeightMm = 7;
};

// Lays the report out over the dataset's visible rows, in their order, from the first row.
// The dataset's cursor is left where it was.
PageStore layoutReport(const Report& report, const Dataset& rows);
