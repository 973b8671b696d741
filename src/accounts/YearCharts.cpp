/*
 * Turns the year's figures into Chart descriptions (bars, a line, axes and labels) and draws
 * nothing itself. Amounts go from Money to yuan(), are divided by the unit chosen for their axis,
 * and are then placed on an axis that valueAxis() rounds to even steps. Values, axis limits and
 * axis title must therefore use the same Unit, while the tips keep the undivided amounts. Months
 * are indexed from 0 to 11 throughout, and that index is also the x position of the points on a
 * line. The class and age charts share countChart(), which works in whole numbers.
 */
#include "accounts/YearCharts.h"

#include "data/BookItems.h"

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
// The largest absolute value decides for the whole axis: 99,999 stays in 元 with divisor 1, while
// 100,000 becomes 10 万元.
Unit unitFor(double largest) {
    if (largest >= 100000) return {10000, QStringLiteral("万元")};
    return {};
}

// An axis from low to high (0 among them) in five to eight round steps (1, 2, 2.5 or 5 times a
// power of ten), its numbers with the decimals the step needs.
Axis valueAxis(double low, double high, const QString& title) {
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    // With all values at zero the span would be 0 and the logarithm below undefined, so the axis
    // gets a length of 1.
    if (high - low < 1e-9) high = low + 1;
    // The raw step is rounded up to the next round one. From 0 to 12, raw is 2.4 and power 1, so
    // the step is 2.5, the top 12.5 and there are 6 ticks, labelled with one decimal. If raw is
    // more than 5 times the power, the preset 10 times the power stays.
    const double raw = (high - low) / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * power;
    for (double f : {1.0, 2.0, 2.5, 5.0})
        if (raw <= f * power * (1 + 1e-9)) {
            step = f * power;
            break;
        }
    // The small tolerance keeps an end that already lies on a step from being pushed one step
    // further by a rounding error in the division.
    const double from = std::floor(low / step + 1e-9) * step;
    const double to = std::ceil(high / step - 1e-9) * step;
    int decimals = 0;
    // Counts decimals until the step, shifted by that many places, is a whole number, with three
    // at most: 0.25 gives 25 after two places, so the labels get two decimals.
    while (decimals < 3 &&
           std::abs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    Axis axis;
    axis.from = from;
    axis.to = to;
    axis.ticks = int(std::lround((to - from) / step)) + 1;
    axis.format = QStringLiteral("%.%1f").arg(decimals);
    axis.title = title;
    return axis;
}

// A bar set of one colour whose value is told when the pointer rests on a bar.
Bars barSet(const QString& label, const QColor& colour, const QStringList& categories,
            const QStringList& texts) {
    Bars set;
    set.label = label;
    set.colour = colour;
    // All three texts go into one arg() call, so a percent sign followed by a digit in a class
    // name is not taken for a placeholder. Values are not set here; the caller adds one for each
    // category in the same order.
    for (int i = 0; i < texts.size(); ++i)
        set.tips << QStringLiteral("%1 %2：%3").arg(categories.value(i), label, texts.at(i));
    return set;
}

// The labels are rich text: a name is shown as typed. Names too many to stand side by side (the
// classes) are written top to bottom, a character a line, as Chinese is.
QStringList categoryLabels(const QStringList& categories, bool uprightWhenMany = false) {
    // Up to six names stay horizontal; from the seventh on, all of them are written upright.
    const bool upright = uprightWhenMany && categories.size() > 6;
    QStringList labels;
    for (const QString& name : categories) {
        if (!upright) {
            labels << name.toHtmlEscaped();
            continue;
        }
        // Each character is escaped by itself after the split; escaping the name first would break
        // an entity such as &lt; into separate lines.
        QStringList chars;
        for (const QChar c : name)
            chars << QString(c).toHtmlEscaped();
        labels << chars.join(QStringLiteral("<br>"));
    }
    return labels;
}

} // namespace

Chart cashChart(const CashYear& c, const QDate& today) {
    Chart chart;
    chart.title = QStringLiteral("%1年收支统计图").arg(c.year);
    const QStringList months = monthNames();
    double flows = 0, low = 0, high = 0;
    for (int m = 0; m < 12; ++m)
        flows = std::max({flows, yuan(c.income.at(m)), yuan(c.expense.at(m))});
    // Only months that have begun get a balance point, so the line ends there instead of running
    // on through the rest of the year. The bars keep all twelve months.
    QList<int> shown;
    for (int m = 0; m < 12; ++m)
        if (begun(c.year, m, today)) shown << m;
    for (int m : shown) {
        low = std::min(low, yuan(c.balance(m)));
        high = std::max(high, yuan(c.balance(m)));
    }
    const Unit flowUnit = unitFor(flows);
    // The balance has its own unit, since it may be far larger than a month's flows, and it may be
    // negative: a low of -250,000 selects 万元 just as 250,000 would.
    const Unit balanceUnit = unitFor(std::max(std::abs(low), std::abs(high)));

    QStringList incomeTexts, expenseTexts;
    for (int m = 0; m < 12; ++m) {
        incomeTexts << c.income.at(m).toString() + QStringLiteral(" 元");
        expenseTexts << c.expense.at(m).toString() + QStringLiteral(" 元");
    }
    Bars income = barSet(QStringLiteral("收入"), kIncome, months, incomeTexts);
    Bars expense = barSet(QStringLiteral("支出"), kExpense, months, expenseTexts);
    for (int m = 0; m < 12; ++m) {
        income.values << yuan(c.income.at(m)) / flowUnit.divisor;
        expense.values << yuan(c.expense.at(m)) / flowUnit.divisor;
    }
    chart.bars = {income, expense};

    Line balance{QStringLiteral("月末余额"), kBalance, Qt::SolidLine, {}};
    for (int m : shown)
        balance.points << QPointF(m, yuan(c.balance(m)) / balanceUnit.divisor);
    chart.line = balance;

    chart.categories = categoryLabels(months);
    chart.left =
        valueAxis(0, flows / flowUnit.divisor, QStringLiteral("收入、支出（%1）").arg(flowUnit.name));
    chart.right = valueAxis(low / balanceUnit.divisor, high / balanceUnit.divisor,
                            QStringLiteral("月末余额（%1）").arg(balanceUnit.name));
    chart.right.colour = kBalance;
    return chart;
}

Chart feeChart(const FeeYear& f, const QDate& today) {
    Chart chart;
    chart.title = QStringLiteral("%1年幼儿收费统计图").arg(f.year);
    chart.stacked = true;
    const QStringList months = monthNames();
    const QList<BookItem>& items = bookitems::feeItems();
    double high = 0, low = 0;
    for (const yearfigures::FeeMonth& m : f.months) {
        // A stack goes up by its positive parts and down by its negative ones (the refund).
        Money up, down = -m.refund;
        for (const Money& item : m.items)
            (item.cents() > 0 ? up : down) += item;
        // A negative refund is drawn upwards, so it moves from the lower stack to the upper one.
        // With a refund of -50, down starts at 50 and returns to 0, and up grows by 50.
        if (m.refund.cents() < 0) {
            up -= m.refund;
            down += m.refund;
        }
        high = std::max(high, yuan(up));
        low = std::min(low, yuan(down));
    }
    // Items, refunds and the left axis share this unit, chosen by the taller of the upward and
    // downward stacks.
    const Unit unit = unitFor(std::max(high, -low));
    for (int i = 0; i < items.size(); ++i) {
        QStringList texts;
        for (const yearfigures::FeeMonth& m : f.months)
            texts << m.items.value(i).toString() + QStringLiteral(" 元");
        // The colours repeat from the start if there are more items than colours. A month without
        // an entry for an item counts as a default amount, because value(i) does not fail on a
        // short list.
        Bars set = barSet(items.at(i).column, itemColours().at(i % itemColours().size()), months, texts);
        for (const yearfigures::FeeMonth& m : f.months)
            set.values << yuan(m.items.value(i)) / unit.divisor;
        chart.bars << set;
    }
    QStringList refundTexts;
    for (const yearfigures::FeeMonth& m : f.months)
        refundTexts << m.refund.toString() + QStringLiteral(" 元");
    // Refunds go back to the parents: below the axis.
    Bars refund = barSet(QStringLiteral("退费"), kRefund, months, refundTexts);
    for (const yearfigures::FeeMonth& m : f.months)
        refund.values << -yuan(m.refund) / unit.divisor;
    chart.bars << refund;

    Line rate{QStringLiteral("收费率（%）"), kRate, Qt::DashLine, {}};
    // Without any child due there is no rate, and the test also prevents a division by zero. With
    // 45 paying of 60 due, the point is at 75.
    if (f.due > 0)
        for (int m = 0; m < 12; ++m)
            if (begun(f.year, m, today)) rate.points << QPointF(m, 100.0 * f.paying.at(m) / f.due);
    chart.line = rate;

    chart.categories = categoryLabels(months);
    chart.left =
        valueAxis(low / unit.divisor, high / unit.divisor, QStringLiteral("金额（%1）").arg(unit.name));
    // The rate's axis is fixed rather than computed, so years can be compared at a glance; six
    // ticks put a label at every 20 percent.
    chart.right.from = 0;
    chart.right.to = 100;
    chart.right.ticks = 6;
    chart.right.format = QStringLiteral("%.0f%%");
    chart.right.title = QStringLiteral("收费率");
    chart.right.colour = kRate;
    // Eleven entries under the chart.
    chart.legendSmaller = 1;
    return chart;
}

namespace {

Chart countChart(const QString& title, const QString& axisTitle, const QStringList& categories,
                 const QList<int>& counts, const QColor& colour, bool names) {
    Chart chart;
    chart.title = title;
    QStringList texts;
    int most = 0;
    for (int n : counts) {
        texts << QStringLiteral("%1 人").arg(n);
        most = std::max(most, n);
    }
    Bars set = barSet(QStringLiteral("人数"), colour, categories, texts);
    for (int n : counts)
        set.values << n;
    chart.bars = {set};
    chart.barValues = true;
    chart.categories = categoryLabels(categories, names);
    chart.categoryTitle = axisTitle;
    // Whole numbers at whole steps, with room above the highest bar for its number.
    int step = 1;
    // The step grows by 5 or 2 until at most eight steps reach the highest count. For 30 it goes
    // 1, 2, 4, since 30 / 4 is 7.
    while (most / step > 8)
        step *= most / step > 40 ? 5 : 2;
    chart.left.from = 0;
    // Adds 15 percent and then goes to the next step above, in whole numbers: for 30 with step 4,
    // 34 / 4 + 1 is 9 steps, so the axis ends at 36. With no children it still runs from 0 to 1.
    chart.left.to = (most * 23 / 20 / step + 1) * step;
    chart.left.interval = step;
    chart.left.format = QStringLiteral("%.0f");
    chart.left.title = QStringLiteral("人数");
    chart.legend = false;
    return chart;
}

} // namespace

Chart classChart(const ChildrenCounts& c) {
    QStringList names;
    QList<int> counts;
    // Names and counts are filled under the same index, which is how countChart() pairs a bar with
    // its label and tip.
    for (int k = 0; k < c.classes.size(); ++k) {
        names << className(c.classes.at(k));
        counts << c.classTotal(k);
    }
    return countChart(QStringLiteral("各班人数"), QStringLiteral("班级"), names, counts, kBalance, true);
}

Chart ageChart(const ChildrenCounts& c) {
    QStringList bands;
    QList<int> counts;
    for (int b = 0; b < c.bands.size(); ++b) {
        bands << yearfigures::bandLabel(c.bands.at(b));
        counts << c.bandTotal(b);
    }
    return countChart(QStringLiteral("月龄分布"), QStringLiteral("月龄（每 12 个月一段）"), bands, counts,
                      QColor(242, 142, 43), false);
}

} // namespace yearcharts
