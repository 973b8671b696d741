// The charts module (tazuvell-charts.so): the year's charts drawn with Qt Charts. It links Qt only
// and sees the program only through accounts/ChartDrawing.h.
#include "accounts/ChartDrawing.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>
#include <memory>

namespace {

using yearcharts::Axis;
using yearcharts::Chart;

// The type of the printed pages for every text of a chart, whatever the desktop's own type: a
// Chinese text in a fallback type is measured wrongly and cut short (an axis title shows "…").
QFont chartFont(QFont f) {
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), f.family()});
    return f;
}

void useChartFonts(QChart& chart) {
    chart.setTitleFont(chartFont(chart.titleFont()));
    chart.legend()->setFont(chartFont(chart.legend()->font()));
    for (QAbstractAxis* axis : chart.axes()) {
        axis->setLabelsFont(chartFont(axis->labelsFont()));
        axis->setTitleFont(chartFont(axis->titleFont()));
    }
    for (QAbstractSeries* series : chart.series())
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
            for (QBarSet* set : bars->barSets())
                set->setLabelFont(chartFont(set->labelFont()));
}

QValueAxis* valueAxis(const Axis& a) {
    auto* axis = new QValueAxis;
    axis->setRange(a.from, a.to);
    if (a.interval > 0) {
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setTickInterval(a.interval);
    } else {
        axis->setTickCount(a.ticks);
    }
    axis->setLabelFormat(a.format);
    axis->setTitleText(a.title);
    if (a.colour.isValid()) {
        axis->setLinePenColor(a.colour);
        axis->setLabelsColor(a.colour);
    }
    return axis;
}

QBarSet* barSet(const yearcharts::Bars& b) {
    auto* set = new QBarSet(b.label);
    set->setColor(b.colour);
    set->setBorderColor(b.colour.darker(115));
    for (double v : b.values)
        set->append(v);
    QObject::connect(set, &QBarSet::hovered, set, [tips = b.tips](bool on, int index) {
        if (on)
            QToolTip::showText(QCursor::pos(), tips.value(index));
        else
            QToolTip::hideText();
    });
    return set;
}

std::unique_ptr<QChart> newChart(const Chart& c) {
    auto chart = std::make_unique<QChart>();
    chart->setTitle(c.title);
    QFont f = chart->titleFont();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 1);
    chart->setTitleFont(f);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    // Plain on paper: no shadow around the chart.
    chart->setDropShadowEnabled(false);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignBottom);

    QAbstractBarSeries* bars = c.stacked ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                         : static_cast<QAbstractBarSeries*>(new QBarSeries);
    for (const yearcharts::Bars& b : c.bars) {
        QBarSet* set = barSet(b);
        if (c.barValues) set->setLabelColor(Qt::black);
        bars->append(set);
    }
    if (c.barValues) {
        bars->setLabelsVisible(true);
        bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        bars->setLabelsFormat(QStringLiteral("@value"));
    }
    chart->addSeries(bars);

    QLineSeries* line = nullptr;
    if (c.line) {
        line = new QLineSeries;
        line->setName(c.line->name);
        QPen pen(c.line->colour);
        pen.setWidthF(2.5);
        pen.setStyle(c.line->style);
        line->setPen(pen);
        line->setPointsVisible(true);
        for (const QPointF& p : c.line->points)
            line->append(p);
        chart->addSeries(line);
    }

    auto* x = new QBarCategoryAxis;
    x->append(c.categories);
    x->setTitleText(c.categoryTitle);
    chart->addAxis(x, Qt::AlignBottom);
    bars->attachAxis(x);
    if (line) line->attachAxis(x);
    QValueAxis* y = valueAxis(c.left);
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(y);
    if (line) {
        QValueAxis* right = valueAxis(c.right);
        chart->addAxis(right, Qt::AlignRight);
        line->attachAxis(right);
    }
    if (!c.legend) chart->legend()->hide();
    if (c.legendSmaller > 0) {
        QFont font = chart->legend()->font();
        font.setPointSizeF(font.pointSizeF() - c.legendSmaller);
        chart->legend()->setFont(font);
    }
    useChartFonts(*chart);
    return chart;
}

class QtChartDrawing final : public yearcharts::ChartDrawing {
public:
    QWidget* newView(QWidget* parent) override {
        auto* view = new QChartView(parent);
        view->setRenderHint(QPainter::Antialiasing);
        return view;
    }

    void show(QWidget* widget, const Chart& c) override {
        auto* view = qobject_cast<QChartView*>(widget);
        if (!view) return;
        QChart* old = view->chart();
        view->setChart(newChart(c).release());
        // The view owns the chart it shows, not one it was given before.
        delete old;
    }

    QImage render(const QList<Chart>& charts, const QList<double>& shares, const QSizeF& sizeMm,
                  double dpi) override {
        constexpr double kScreenDpi = 96;
        const QSize pixels(qRound(sizeMm.width() / 25.4 * dpi), qRound(sizeMm.height() / 25.4 * dpi));
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        image.fill(Qt::white);
        if (pixels.isEmpty()) return image;
        const QSizeF logical(sizeMm.width() / 25.4 * kScreenDpi, sizeMm.height() / 25.4 * kScreenDpi);
        double total = 0;
        for (int i = 0; i < charts.size(); ++i)
            total += shares.value(i, 1);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const double scale = dpi / kScreenDpi;
        double x = 0;
        for (int i = 0; i < charts.size(); ++i) {
            const std::unique_ptr<QChart> chart = newChart(charts.at(i));
            const double w = logical.width() * shares.value(i, 1) / total;
            QGraphicsScene scene;
            scene.addItem(chart.get());
            chart->setGeometry(QRectF(0, 0, w, logical.height()));
            if (chart->layout()) chart->layout()->activate();
            scene.render(&p, QRectF(x * scale, 0, w * scale, logical.height() * scale),
                         QRectF(0, 0, w, logical.height()));
            scene.removeItem(chart.get());
            x += w;
        }
        return image;
    }
};

} // namespace

extern "C" Q_DECL_EXPORT yearcharts::ChartDrawing* tazuvell_chart_drawing(int version) {
    if (version != yearcharts::kChartDrawingVersion) return nullptr;
    return new QtChartDrawing;
}
