#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// The year's charts as plain values, and what draws them. The drawing is a module of its own
// (tazuvell-charts.so beside the program, accounts/ChartModule), loaded when the charts window is
// first made: Qt Charts and the OpenGL libraries it needs are not loaded at every start. The module
// knows nothing of the program but this header, so that it carries no second copy of the program's
// libraries and their state: only Qt's value types here, and no code outside this file.
namespace yearcharts {

// A value axis from `from` to `to`: `ticks` lines evenly apart, or (interval > 0) a line at every
// interval counted from 0. format is printf's, as Qt Charts takes it ("%.0f%%").
struct Axis {
    QString title;
    double from = 0;
    double to = 1;
    int ticks = 5;
    double interval = 0;
    QString format = QStringLiteral("%.0f");
    // The axis line and its numbers, when they belong to one series (the line's axis).
    QColor colour;
};

// One set of bars, a value per category; tips[i] is what the bar tells when the pointer rests on it.
struct Bars {
    QString label;
    QColor colour;
    QList<double> values;
    QStringList tips;
};

// A line over the bars on the axis at the right, its points marked; x is the category's index.
struct Line {
    QString name;
    QColor colour;
    Qt::PenStyle style = Qt::SolidLine;
    QList<QPointF> points;
};

struct Chart {
    QString title;
    // The categories' labels, rich text; the axis's title (none for the months).
    QStringList categories;
    QString categoryTitle;
    // Bars side by side, or stacked (the negative ones below the axis).
    bool stacked = false;
    QList<Bars> bars;
    // Each bar's value written above it, in black.
    bool barValues = false;
    Axis left;
    std::optional<Line> line;
    Axis right;
    bool legend = true;
    // Points taken off the legend's type (a legend of many entries).
    double legendSmaller = 0;
};

// What draws the charts: a view in a window, or a picture for the paper.
class ChartDrawing {
public:
    virtual ~ChartDrawing() = default;
    // An empty view, a child of parent; show() puts a chart into it.
    virtual QWidget* newView(QWidget* parent) = 0;
    // The chart shown in a view made by newView() (the one shown before is let go).
    virtual void show(QWidget* view, const Chart& chart) = 0;
    // Charts side by side (each its share of the width) drawn into a picture sizeMm large at dpi,
    // laid out as they would be on a screen of about 96 dots per inch, so that their type keeps
    // its size on paper.
    virtual QImage render(const QList<Chart>& charts, const QList<double>& shares, const QSizeF& sizeMm,
                          double dpi) = 0;
};

// The module's one entry: a new drawing (the caller owns it), or null when the module was built
// for another version of this header. Raise the version whenever anything above changes.
inline constexpr int kChartDrawingVersion = 1;
inline constexpr char kChartDrawingEntry[] = "tazuvell_chart_drawing";
using ChartDrawingEntry = ChartDrawing* (*)(int version);

} // namespace yearcharts
