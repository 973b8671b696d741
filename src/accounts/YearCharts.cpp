#include "accounts/YearCharts.h"

#include "data/BookItems.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCursor>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace yearcharts {
namespace {

using yearfigures::CashYear;
using yearfigures::ChildrenCounts;
using yearfigures::FeeYear;

// The colours of the sets, told apart in print as on the screen.
const QColor kIncome(89, 161, 79);
const QColor kExpense(225, 87, 89);
const QColor kBalance(78, 121, 167);
const QColor kRate(78, 121, 167);
const QList<QColor>& itemColours() {
    static const QList<QColor> c = {QColor(78, 121, 167),  QColor(242, 142, 43), QColor(89, 161, 79),
                                    QColor(118, 183, 178), QColor(237, 201, 72), QColor(176, 122, 161),
                                    QColor(255, 157, 167), QColor(156, 117, 95), QColor(186, 176, 172),
                                    QColor(160, 203, 232)};
    return c;
}
const QColor kRefund(225, 87, 89);

QStringList monthNames() {
    QStringList out;
    for (int m = 0; m < 12; ++m)
        out << monthName(m);
    return out;
}

double yuan(Money m) {
    return double(m.cents()) / 100.0;
}

// Amounts on an axis in 元, or in 万元 once they run into the hundred thousands.
struct Unit {
    double divisor = 1;
    QString name = QStringLiteral("元");
};
Unit unitFor(double largest) {
    if (largest >= 100000) return {10000, QStringLiteral("万元")};
    return {};
}

// An axis from low to high (0 among them) in five to eight round steps (1, 2, 2.5 or 5 times a
// power of ten), its numbers with the decimals the step needs.
QValueAxis* valueAxis(double low, double high, const QString& title) {
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    if (high - low < 1e-9) high = low + 1;
    const double raw = (high - low) / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * power;
    for (double f : {1.0, 2.0, 2.5, 5.0})
        if (raw <= f * power * (1 + 1e-9)) {
            step = f * power;
            break;
        }
    const double from = std::floor(low / step + 1e-9) * step;
    const double to = std::ceil(high / step - 1e-9) * step;
    int decimals = 0;
    while (decimals < 3 &&
           std::abs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    auto* axis = new QValueAxis;
    axis->setRange(from, to);
    axis->setTickCount(int(std::lround((to - from) / step)) + 1);
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
    axis->setTitleText(title);
    return axis;
}

std::unique_ptr<QChart> newChart(const QString& title) {
    auto chart = std::make_unique<QChart>();
    chart->setTitle(title);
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
    return chart;
}

// A bar set of one colour whose value is told when the pointer rests on a bar.
QBarSet* barSet(const QString& label, const QColor& colour, const QStringList& categories,
                const QStringList& texts) {
    auto* set = new QBarSet(label);
    set->setColor(colour);
    set->setBorderColor(colour.darker(115));
    QObject::connect(set, &QBarSet::hovered, set, [label, categories, texts](bool on, int index) {
        if (!on) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(
            QCursor::pos(),
            QStringLiteral("%1 %2：%3").arg(categories.value(index), label, texts.value(index)));
    });
    return set;
}

// A line over the bars, its points marked.
QLineSeries* lineSeries(const QString& name, const QColor& colour, Qt::PenStyle style) {
    auto* line = new QLineSeries;
    line->setName(name);
    QPen pen(colour);
    pen.setWidthF(2.5);
    pen.setStyle(style);
    line->setPen(pen);
    line->setPointsVisible(true);
    return line;
}

// The type of the printed pages for every text of a chart, whatever the desktop's own type: a
// Chinese text in a fallback type is measured wrongly and cut short (an axis title shows "…").
QFont chartFont(QFont f) {
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), f.family()});
    return f;
}
std::unique_ptr<QChart> withFonts(std::unique_ptr<QChart> chart) {
    chart->setTitleFont(chartFont(chart->titleFont()));
    chart->legend()->setFont(chartFont(chart->legend()->font()));
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsFont(chartFont(axis->labelsFont()));
        axis->setTitleFont(chartFont(axis->titleFont()));
    }
    for (QAbstractSeries* series : chart->series())
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
            for (QBarSet* set : bars->barSets())
                set->setLabelFont(chartFont(set->labelFont()));
    return chart;
}

// The labels are rich text: a name is shown as typed. Names too many to stand side by side (the
// classes) are written top to bottom, a character a line, as Chinese is.
QBarCategoryAxis* categoryAxis(const QStringList& categories, bool uprightWhenMany = false) {
    auto* axis = new QBarCategoryAxis;
    const bool upright = uprightWhenMany && categories.size() > 6;
    QStringList labels;
    for (const QString& name : categories) {
        if (!upright) {
            labels << name.toHtmlEscaped();
            continue;
        }
        QStringList chars;
        for (const QChar c : name)
            chars << QString(c).toHtmlEscaped();
        labels << chars.join(QStringLiteral("<br>"));
    }
    axis->append(labels);
    return axis;
}

} // namespace

std::unique_ptr<QChart> cashChart(const CashYear& c, const QDate& today) {
    auto chart = newChart(QStringLiteral("%1年收支统计图").arg(c.year));
    const QStringList months = monthNames();
    double flows = 0, low = 0, high = 0;
    for (int m = 0; m < 12; ++m)
        flows = std::max({flows, yuan(c.income.at(m)), yuan(c.expense.at(m))});
    QList<int> shown;
    for (int m = 0; m < 12; ++m)
        if (begun(c.year, m, today)) shown << m;
    for (int m : shown) {
        low = std::min(low, yuan(c.balance(m)));
        high = std::max(high, yuan(c.balance(m)));
    }
    const Unit flowUnit = unitFor(flows);
    const Unit balanceUnit = unitFor(std::max(std::abs(low), std::abs(high)));

    QStringList incomeTexts, expenseTexts;
    for (int m = 0; m < 12; ++m) {
        incomeTexts << c.income.at(m).toString() + QStringLiteral(" 元");
        expenseTexts << c.expense.at(m).toString() + QStringLiteral(" 元");
    }
    QBarSet* income = barSet(QStringLiteral("收入"), kIncome, months, incomeTexts);
    QBarSet* expense = barSet(QStringLiteral("支出"), kExpense, months, expenseTexts);
    for (int m = 0; m < 12; ++m) {
        income->append(yuan(c.income.at(m)) / flowUnit.divisor);
        expense->append(yuan(c.expense.at(m)) / flowUnit.divisor);
    }
    auto* bars = new QBarSeries;
    bars->append(income);
    bars->append(expense);
    chart->addSeries(bars);

    QLineSeries* balance = lineSeries(QStringLiteral("月末余额"), kBalance, Qt::SolidLine);
    for (int m : shown)
        balance->append(m, yuan(c.balance(m)) / balanceUnit.divisor);
    chart->addSeries(balance);

    QBarCategoryAxis* x = categoryAxis(months);
    chart->addAxis(x, Qt::AlignBottom);
    bars->attachAxis(x);
    balance->attachAxis(x);
    QValueAxis* y =
        valueAxis(0, flows / flowUnit.divisor, QStringLiteral("收入、支出（%1）").arg(flowUnit.name));
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(y);
    QValueAxis* yb = valueAxis(low / balanceUnit.divisor, high / balanceUnit.divisor,
                               QStringLiteral("月末余额（%1）").arg(balanceUnit.name));
    yb->setLinePenColor(kBalance);
    yb->setLabelsColor(kBalance);
    chart->addAxis(yb, Qt::AlignRight);
    balance->attachAxis(yb);
    return withFonts(std::move(chart));
}

std::unique_ptr<QChart> feeChart(const FeeYear& f, const QDate& today) {
    auto chart = newChart(QStringLiteral("%1年幼儿收费统计图").arg(f.year));
    const QStringList months = monthNames();
    const QList<BookItem>& items = bookitems::feeItems();
    double high = 0, low = 0;
    for (const yearfigures::FeeMonth& m : f.months) {
        // A stack goes up by its positive parts and down by its negative ones (the refund).
        Money up, down = -m.refund;
        for (const Money& item : m.items)
            (item.cents() > 0 ? up : down) += item;
        if (m.refund.cents() < 0) {
            up -= m.refund;
            down += m.refund;
        }
        high = std::max(high, yuan(up));
        low = std::min(low, yuan(down));
    }
    const Unit unit = unitFor(std::max(high, -low));
    auto* stack = new QStackedBarSeries;
    for (int i = 0; i < items.size(); ++i) {
        QStringList texts;
        for (const yearfigures::FeeMonth& m : f.months)
            texts << m.items.value(i).toString() + QStringLiteral(" 元");
        QBarSet* set = barSet(items.at(i).column, itemColours().at(i % itemColours().size()), months, texts);
        for (const yearfigures::FeeMonth& m : f.months)
            set->append(yuan(m.items.value(i)) / unit.divisor);
        stack->append(set);
    }
    QStringList refundTexts;
    for (const yearfigures::FeeMonth& m : f.months)
        refundTexts << m.refund.toString() + QStringLiteral(" 元");
    // Refunds go back to the parents: below the axis.
    QBarSet* refund = barSet(QStringLiteral("退费"), kRefund, months, refundTexts);
    for (const yearfigures::FeeMonth& m : f.months)
        refund->append(-yuan(m.refund) / unit.divisor);
    stack->append(refund);
    chart->addSeries(stack);

    QLineSeries* rate = lineSeries(QStringLiteral("收费率（%）"), kRate, Qt::DashLine);
    if (f.due > 0)
        for (int m = 0; m < 12; ++m)
            if (begun(f.year, m, today)) rate->append(m, 100.0 * f.paying.at(m) / f.due);
    chart->addSeries(rate);

    QBarCategoryAxis* x = categoryAxis(months);
    chart->addAxis(x, Qt::AlignBottom);
    stack->attachAxis(x);
    rate->attachAxis(x);
    QValueAxis* y =
        valueAxis(low / unit.divisor, high / unit.divisor, QStringLiteral("金额（%1）").arg(unit.name));
    chart->addAxis(y, Qt::AlignLeft);
    stack->attachAxis(y);
    auto* yr = new QValueAxis;
    yr->setRange(0, 100);
    yr->setTickCount(6);
    yr->setLabelFormat(QStringLiteral("%.0f%%"));
    yr->setTitleText(QStringLiteral("收费率"));
    yr->setLinePenColor(kRate);
    yr->setLabelsColor(kRate);
    chart->addAxis(yr, Qt::AlignRight);
    rate->attachAxis(yr);
    chart->legend()->setFont([&] {
        QFont font = chart->legend()->font();
        font.setPointSizeF(font.pointSizeF() - 1);
        return font;
    }());
    return withFonts(std::move(chart));
}

namespace {

std::unique_ptr<QChart> countChart(const QString& title, const QString& axisTitle,
                                   const QStringList& categories, const QList<int>& counts,
                                   const QColor& colour, bool names) {
    auto chart = newChart(title);
    QStringList texts;
    int most = 0;
    for (int n : counts) {
        texts << QStringLiteral("%1 人").arg(n);
        most = std::max(most, n);
    }
    QBarSet* set = barSet(QStringLiteral("人数"), colour, categories, texts);
    for (int n : counts)
        set->append(n);
    auto* bars = new QBarSeries;
    bars->append(set);
    bars->setLabelsVisible(true);
    bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    bars->setLabelsFormat(QStringLiteral("@value"));
    set->setLabelColor(Qt::black);
    chart->addSeries(bars);
    QBarCategoryAxis* x = categoryAxis(categories, names);
    x->setTitleText(axisTitle);
    chart->addAxis(x, Qt::AlignBottom);
    bars->attachAxis(x);
    // Whole numbers at whole steps, with room above the highest bar for its number.
    int step = 1;
    while (most / step > 8)
        step *= most / step > 40 ? 5 : 2;
    auto* y = new QValueAxis;
    y->setRange(0, (most * 23 / 20 / step + 1) * step);
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(0);
    y->setTickInterval(step);
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->setTitleText(QStringLiteral("人数"));
    chart->addAxis(y, Qt::AlignLeft);
    bars->attachAxis(y);
    chart->legend()->hide();
    return withFonts(std::move(chart));
}

} // namespace

std::unique_ptr<QChart> classChart(const ChildrenCounts& c) {
    QStringList names;
    QList<int> counts;
    for (int k = 0; k < c.classes.size(); ++k) {
        names << className(c.classes.at(k));
        counts << c.classTotal(k);
    }
    return countChart(QStringLiteral("各班人数"), QStringLiteral("班级"), names, counts, kBalance, true);
}

std::unique_ptr<QChart> ageChart(const ChildrenCounts& c) {
    QStringList bands;
    QList<int> counts;
    for (int b = 0; b < c.bands.size(); ++b) {
        bands << yearfigures::bandLabel(c.bands.at(b));
        counts << c.bandTotal(b);
    }
    return countChart(QStringLiteral("月龄分布"), QStringLiteral("月龄（每 12 个月一段）"), bands, counts,
                      QColor(242, 142, 43), false);
}

QImage render(const QList<QChart*>& charts, const QList<double>& shares, const QSizeF& sizeMm, double dpi) {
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
        QChart* chart = charts.at(i);
        const double w = logical.width() * shares.value(i, 1) / total;
        QGraphicsScene scene;
        scene.addItem(chart);
        chart->setGeometry(QRectF(0, 0, w, logical.height()));
        if (chart->layout()) chart->layout()->activate();
        scene.render(&p, QRectF(x * scale, 0, w * scale, logical.height() * scale),
                     QRectF(0, 0, w, logical.height()));
        scene.removeItem(chart);
        x += w;
    }
    return image;
}

} // namespace yearcharts
