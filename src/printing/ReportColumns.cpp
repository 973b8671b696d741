#include "printing/ReportColumns.h"

#include "data/Dataset.h"
#include "data/DbError.h"
#include "printing/PagePainter.h"

#include <cmath>

namespace reportcolumns {

std::optional<Money> moneyOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (v.typeId() == qMetaTypeId<Money>()) return v.value<Money>();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (!std::isfinite(d)) return std::nullopt;
        if (std::fabs(d * 100) >= 9.2e18) throw DbError(sumOutOfRange());
        return Money::fromCents(std::llround(d * 100));
    }
    if (v.canConvert<qlonglong>() && (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)) {
        qint64 cents = 0;
        if (__builtin_mul_overflow(v.toLongLong(), qint64(100), &cents)) throw DbError(sumOutOfRange());
        return Money::fromCents(cents);
    }
    return Money::parse(v.toString());
}

namespace {

// Tells the share every so many rows, and hears whether the work is to stop.
void tell(Progress& progress, int row, int rows, double from, double to) {
    if (row % 256 != 0) return;
    ProgressPart(progress, from, to).share(row, rows);
    progress.checkCancelled();
}

} // namespace

Snapshot snapshotOf(const Report& r, const Dataset& ds, Progress& progress) {
    const int columns = int(r.columns.size());
    Snapshot s(columns);
    QList<int> fields;
    for (const ReportColumn& c : r.columns)
        fields << ds.fieldIndex(c.field);
    const int n = ds.isOpen() ? ds.recordCount() : 0;
    QList<Money> running(columns, r.runningFrom);
    QStringList texts;
    for (int row = 0; row < n; ++row) {
        tell(progress, row, n, 0, kRead);
        texts.clear();
        for (int c = 0; c < columns; ++c) {
            if (fields.at(c) < 0) {
                texts << QString();
            } else if (r.columns.at(c).running) {
                if (const auto m = moneyOf(ds.value(row, fields.at(c)))) {
                    const std::optional<Money> next = running.at(c).plus(*m);
                    if (!next) throw DbError(sumOutOfRange());
                    running[c] = *next;
                }
                texts << running.at(c).toString();
            } else {
                texts << reportText(ds.value(row, fields.at(c)), r.columns.at(c).format);
            }
        }
        s.addRow(texts);
    }
    // A sum that would wrap is refused rather than printed wrong.
    auto columnSum = [&](const QString& field) {
        std::optional<Money> sum = Money();
        const int index = field.isEmpty() ? -1 : ds.fieldIndex(field);
        for (int row = 0; row < n && index >= 0 && sum; ++row)
            if (const auto m = moneyOf(ds.value(row, index))) sum = sum->plus(*m);
        if (!sum) throw DbError(sumOutOfRange());
        return *sum;
    };
    s.sum = columnSum(r.sumField);
    for (const QString& field : r.moreSums)
        s.moreSums.insert(field, columnSum(field));
    measure(r, s, progress);
    return s;
}

// How wide each column's caption and texts are.
void measure(const Report& r, Snapshot& s, Progress& progress) {
    const int columns = s.columns();
    const int n = s.rowCount();
    for (int c = 0; c < columns; ++c) {
        printing::TextExtent e = printing::textExtentMm(r.columns.at(c).caption, r.cellPt, true);
        for (int row = 0; row < n; ++row) {
            tell(progress, c * n + row, columns * n, kRead, kMeasured);
            const QStringView t = s.cell(row, c);
            if (t.isEmpty()) continue;
            const printing::TextExtent v = printing::textExtentMm(t, r.cellPt, false);
            e.whole = qMax(e.whole, v.whole);
            e.unbroken = qMax(e.unbroken, v.unbroken);
        }
        s.extents << e;
    }
}

// The column the sum stands under: the first that shows the summed field (not a running total of
// it); -1 for none.
int sumColumn(const Report& r) {
    for (int c = 0; c < r.columns.size() && !r.sumField.isEmpty(); ++c)
        if (r.columns.at(c).field == r.sumField && !r.columns.at(c).running) return c;
    return -1;
}

namespace {

// Widths between lo and hi (lo ≤ hi), in proportion to the designed widths where they can be,
// summing to total; when even hi sums to less, the designed proportions beyond hi.
QList<double> share(QList<double> designed, const QList<double>& lo, const QList<double>& hi, double total) {
    const int n = int(designed.size());
    for (double& d : designed)
        d = qMax(d, 0.001);
    double hiSum = 0;
    for (double h : hi)
        hiSum += h;
    const bool tight = hiSum > total;
    auto at = [&](double c) {
        QList<double> w(n);
        for (int i = 0; i < n; ++i)
            w[i] =
                tight ? qBound(lo.at(i), c * designed.at(i), hi.at(i)) : qMax(hi.at(i), c * designed.at(i));
        return w;
    };
    auto sum = [](const QList<double>& w) {
        double t = 0;
        for (double x : w)
            t += x;
        return t;
    };
    // As designed, when that is all it takes.
    QList<double> w = at(1);
    if (qAbs(sum(w) - total) < 1e-9) return w;
    double from = 0, to = 1;
    while (sum(at(to)) < total && to < 1e9)
        to *= 2;
    for (int k = 0; k < 60; ++k) {
        const double mid = (from + to) / 2;
        (sum(at(mid)) < total ? from : to) = mid;
    }
    return at(to);
}

} // namespace

Fit fitColumns(const Report& r, const Snapshot& snap, double printable) {
    const int n = int(r.columns.size());
    QList<double> designed;
    double designedSum = 0;
    for (const ReportColumn& c : r.columns) {
        designed << qMax(0.0, c.widthMm);
        designedSum += designed.last();
    }
    const int sumCol = sumColumn(r);
    const QString sum = snap.sum.toString();
    const double pad = 2 * kPadX + kSlack;

    Fit fit;
    QList<double> lo(n), hi(n);
    double loSum = 0;
    for (double pt = r.cellPt;; pt -= 0.5) {
        fit.pt = pt;
        const double scale = pt / r.cellPt;
        loSum = 0;
        for (int c = 0; c < n; ++c) {
            lo[c] = snap.extents.at(c).unbroken * scale + pad;
            hi[c] = qMax(lo.at(c), snap.extents.at(c).whole * scale + pad);
            // A further sum whole in its column, in smaller type where the column is narrower
            // than its figure (see summary()).
            if (const auto more = snap.moreSums.constFind(r.columns.at(c).field);
                c > sumCol && sumCol >= 0 && more != snap.moreSums.constEnd()) {
                lo[c] = qMax(lo.at(c), printing::textWidthMm(more->toString(), kMinReportPt, true) + pad);
                hi[c] = qMax(hi.at(c), lo.at(c));
            }
        }
        // The summary's caption and sum whole beside each other, over the columns up to the sum's.
        if (!r.sumField.isEmpty() && n > 0) {
            const double caption = printing::textWidthMm(r.summaryCaption, pt, true) + pad;
            const double figure = printing::textWidthMm(sum, pt, true) + pad;
            auto atLeast = [&](int from, int to, double need) { // columns [from, to)
                double have = 0;
                for (int c = from; c < to; ++c)
                    have += lo.at(c);
                if (have >= need || to <= from) return;
                for (int c = from; c < to; ++c) {
                    lo[c] += have > 0 ? (need - have) * lo.at(c) / have : (need - have) / (to - from);
                    hi[c] = qMax(hi.at(c), lo.at(c));
                }
            };
            if (sumCol > 0) {
                atLeast(0, sumCol, caption);
                atLeast(0, sumCol + 1, caption + figure);
            } else {
                atLeast(0, n, caption + figure + 2);
            }
        }
        for (double l : lo)
            loSum += l;
        if (loSum <= printable || pt - 0.5 < kMinReportPt - 1e-9) break;
    }
    if (loSum > printable) {
        // Not even the smallest type holds every figure: they break where they must.
        for (double& l : lo)
            l *= printable / loSum;
        fit.widths = lo;
        return fit;
    }
    double hiSum = 0;
    for (double h : hi)
        hiSum += h;
    fit.widths = share(designed, lo, hi, qMin(printable, qMax(designedSum, hiSum)));
    return fit;
}

} // namespace reportcolumns
