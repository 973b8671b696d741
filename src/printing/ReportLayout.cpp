#include "printing/PagePainter.h"
#include "printing/Report.h"

#include "core/Dates.h"
#include "core/Money.h"
#include "data/Dataset.h"
#include "data/ValueText.h"

#include <QDateTime>
#include <cmath>
#include <memory>

namespace {

constexpr double kMargin = 15; // mm on every side
constexpr double kTitlePt = 16;
constexpr double kTitleHeight = 10;
constexpr double kLabelPt = 9;
constexpr double kLabelHeight = 6;
constexpr double kPadX = 1; // text inset inside a cell
constexpr double kPadY = 0.4;
constexpr double kFooterHeight = 6;

// Money from any value a money column may hold; nullopt for NULL or a text that is no amount.
std::optional<Money> moneyOf(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (v.typeId() == qMetaTypeId<Money>()) return v.value<Money>();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (!std::isfinite(d)) return std::nullopt;
        return Money::fromCents(std::llround(d * 100));
    }
    if (v.canConvert<qlonglong>() && (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong))
        return Money::fromCents(v.toLongLong() * 100);
    return Money::parse(v.toString());
}

// The report's cell texts and sum, read from the dataset once: the pages can be laid out again
// (for another paper) from what was printed, whatever the dataset does afterwards. With them, how
// wide each column's texts are at the report's own type (a column's widest text and widest figure).
struct Snapshot {
    QList<QStringList> rows;
    Money sum;
    QList<printing::TextExtent> extents; // per column: its caption (bold) and every value
};

Snapshot snapshotOf(const Report& r, const Dataset& ds) {
    Snapshot s;
    QList<int> fields;
    for (const ReportColumn& c : r.columns)
        fields << ds.fieldIndex(c.field);
    const int n = ds.isOpen() ? ds.recordCount() : 0;
    s.rows.reserve(n);
    for (int row = 0; row < n; ++row) {
        QStringList texts;
        texts.reserve(r.columns.size());
        for (int c = 0; c < r.columns.size(); ++c)
            texts << (fields.at(c) < 0 ? QString()
                                       : reportText(ds.value(row, fields.at(c)), r.columns.at(c).format));
        s.rows << texts;
    }
    const int sumIndex = r.sumField.isEmpty() ? -1 : ds.fieldIndex(r.sumField);
    for (int row = 0; row < n && sumIndex >= 0; ++row)
        if (const auto m = moneyOf(ds.value(row, sumIndex))) s.sum += *m;
    for (int c = 0; c < r.columns.size(); ++c) {
        printing::TextExtent e = printing::textExtentMm(r.columns.at(c).caption, r.cellPt, true);
        for (const QStringList& row : std::as_const(s.rows)) {
            if (row.at(c).isEmpty()) continue;
            const printing::TextExtent v = printing::textExtentMm(row.at(c), r.cellPt, false);
            e.whole = qMax(e.whole, v.whole);
            e.unbroken = qMax(e.unbroken, v.unbroken);
        }
        s.extents << e;
    }
    return s;
}

constexpr double kMinReportPt = 6; // the report's type shrinks no further to keep figures whole
constexpr double kSlack = 0.05;    // mm a cell is given beyond its text, against rounding

// Widths between lo and hi (lo ≤ hi), in proportion to the designed widths where they can be,
// summing to total; when even hi sums to less, the designed proportions beyond hi.
QList<double> share(QList<double> designed, const QList<double>& lo, const QList<double>& hi, double total) {
    const int n = int(designed.size());
    double designedSum = 0;
    for (double& d : designed)
        designedSum += (d = qMax(d, 0.001));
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

// The report's type and its columns' widths on the printable width: every column as wide as its
// widest text where the page holds that, each at least as wide as its widest figure (a figure is
// never broken); the rest in the designed proportions. When the figures alone are wider than the
// page, the type shrinks in half points until they fit.
struct Fit {
    double pt = 10;
    QList<double> widths;
};

Fit fitColumns(const Report& r, const Snapshot& snap, double printable) {
    const int n = int(r.columns.size());
    QList<double> designed;
    double designedSum = 0;
    for (const ReportColumn& c : r.columns) {
        designed << qMax(0.0, c.widthMm);
        designedSum += designed.last();
    }
    int sumCol = -1;
    for (int c = 0; c < n; ++c)
        if (!r.sumField.isEmpty() && r.columns.at(c).field == r.sumField) sumCol = c;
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

struct Geometry {
    QSizeF page;
    double left = 0; // table's left edge
    QList<double> widths;
    double tableWidth = 0;
    double bodyBottom = 0;
};

class Builder {
public:
    Builder(const Report& r, const Snapshot& snap, QSizeF page) : r_(r), snap_(snap) {
        g_.page = page;
        const Fit fit = fitColumns(r, snap, g_.page.width() - 2 * kMargin);
        pt_ = fit.pt;
        g_.widths = fit.widths;
        for (double w : g_.widths)
            g_.tableWidth += w;
        g_.left = (g_.page.width() - g_.tableWidth) / 2;
        g_.bodyBottom = g_.page.height() - kMargin - (r.pageNumbers ? kFooterHeight : 0);
        pitch_ = printing::linePitchMm(pt_);
        QStringList captions;
        for (const ReportColumn& c : r_.columns)
            captions << c.caption;
        header_ = linesOf(captions, true);
        headerHeight_ = heightFor(header_);
    }

    PageStore build() {
        store_.title = r_.title;
        newPage(true);
        for (int row = 0; row < snap_.rows.size(); ++row)
            detail(row);
        if (!r_.sumField.isEmpty()) summary();
        if (r_.pageNumbers) numberPages();
        return std::move(store_);
    }

private:
    using Lines = QList<QStringList>; // per column

    Page& page() { return store_.pages.last(); }

    PageItem& text(const QRectF& rect, const QString& t, const QStringList& lines, double pt, bool bold,
                   Qt::Alignment align, const QString& role) {
        PageItem i;
        i.kind = PageItem::Kind::Text;
        i.rect = rect;
        i.text = t;
        i.lines = lines;
        i.fontPt = pt;
        i.bold = bold;
        i.align = align;
        i.wrap = true;
        i.role = role;
        page().items << std::move(i);
        return page().items.last();
    }
    void box(const QRectF& rect, const QString& role) {
        PageItem i;
        i.kind = PageItem::Kind::Box;
        i.rect = rect;
        i.role = role;
        page().items << std::move(i);
    }
    // A boxed cell with its text inset, in the lines laid out for it.
    PageItem& cell(const QRectF& rect, const QString& t, const QStringList& lines, bool bold,
                   Qt::Alignment align, const QString& role) {
        box(rect, role);
        return text(rect.adjusted(kPadX, kPadY, -kPadX, -kPadY), t, t.isEmpty() ? QStringList() : lines, pt_,
                    bold, align, role);
    }

    Lines linesOf(const QStringList& texts, bool bold) const {
        Lines out;
        out.reserve(texts.size());
        for (int c = 0; c < texts.size(); ++c)
            out << printing::breakLines(texts.at(c), pt_, bold, false, g_.widths.at(c) - 2 * kPadX);
        return out;
    }
    static int lineCount(const Lines& lines) {
        int n = 1;
        for (const QStringList& l : lines)
            n = qMax(n, int(l.size()));
        return n;
    }
    double heightFor(int lines) const { return qMax(r_.rowHeightMm, lines * pitch_ + 2 * kPadY + 0.4); }
    double heightFor(const Lines& lines) const { return heightFor(lineCount(lines)); }

    void newPage(bool first) {
        Page p;
        p.sizeMm = g_.page;
        store_.pages << p;
        y_ = kMargin;
        const double printable = g_.page.width() - 2 * kMargin;
        if (first) {
            if (!r_.title.isEmpty()) {
                const QStringList lines = printing::breakLines(r_.title, kTitlePt, true, false, printable);
                const double h = qMax(kTitleHeight, lines.size() * printing::linePitchMm(kTitlePt));
                text(QRectF(kMargin, y_, printable, h), r_.title, lines, kTitlePt, true, Qt::AlignCenter,
                     QStringLiteral("title"));
                y_ += h + 1;
            }
            labels(printable);
        }
        columnHeader();
    }

    // leftHeader and rightHeader on one line, aligned with the table's edges when it is wide
    // enough; one below the other when together they do not fit the paper.
    void labels(double printable) {
        if (r_.leftHeader.isEmpty() && r_.rightHeader.isEmpty()) return;
        const double lw = printing::textWidthMm(r_.leftHeader, kLabelPt, false);
        const double rw = printing::textWidthMm(r_.rightHeader, kLabelPt, false);
        const double need = lw + rw + 4;
        const QRectF wide(kMargin, y_, printable, kLabelHeight);
        const QRectF band = g_.tableWidth >= need ? QRectF(g_.left, y_, g_.tableWidth, kLabelHeight) : wide;
        auto label = [&](const QString& t, QRectF rect, Qt::Alignment align, const QString& role) {
            const QStringList lines = printing::breakLines(t, kLabelPt, false, false, rect.width());
            rect.setHeight(qMax(kLabelHeight, lines.size() * printing::linePitchMm(kLabelPt)));
            text(rect, t, lines, kLabelPt, false, align | Qt::AlignVCenter, role);
            return rect.height();
        };
        const QString left = QStringLiteral("leftHeader"), right = QStringLiteral("rightHeader");
        if (need <= printable || r_.leftHeader.isEmpty() || r_.rightHeader.isEmpty()) {
            double h = 0;
            if (!r_.leftHeader.isEmpty()) h = label(r_.leftHeader, band, Qt::AlignLeft, left);
            if (!r_.rightHeader.isEmpty()) h = qMax(h, label(r_.rightHeader, band, Qt::AlignRight, right));
            y_ += h + 1;
        } else {
            y_ += label(r_.leftHeader, wide, Qt::AlignLeft, left);
            y_ += label(r_.rightHeader, wide.translated(0, y_ - wide.top()), Qt::AlignRight, right) + 1;
        }
    }

    void columnHeader() {
        double x = g_.left;
        for (int c = 0; c < r_.columns.size(); ++c) {
            cell(QRectF(x, y_, g_.widths.at(c), headerHeight_), r_.columns.at(c).caption, header_.at(c), true,
                 Qt::AlignCenter, QStringLiteral("header"))
                .column = c;
            x += g_.widths.at(c);
        }
        y_ += headerHeight_;
    }

    // One part of a row: lines [from, to) of every cell, in boxes of height h.
    void place(int row, const QStringList& texts, const Lines& lines, int from, int to, double h) {
        const bool whole = from == 0 && to >= lineCount(lines);
        double x = g_.left;
        for (int c = 0; c < texts.size(); ++c) {
            const QStringList part = whole ? lines.at(c) : lines.at(c).mid(from, to - from);
            const QString t = whole ? texts.at(c) : part.join(QLatin1Char('\n'));
            PageItem& i = cell(QRectF(x, y_, g_.widths.at(c), h), t, part, false, r_.columns.at(c).align,
                               QStringLiteral("detail"));
            i.row = row;
            i.column = c;
            x += g_.widths.at(c);
        }
        y_ += h;
    }

    // A row grows to hold its whole text. One that does not fit what is left of the page goes to
    // the next page; one taller than a whole page starts here and continues on the next pages.
    void detail(int row) {
        const QStringList& texts = snap_.rows.at(row);
        const Lines lines = linesOf(texts, false);
        const int n = lineCount(lines);
        const double h = heightFor(n);
        const double eps = 0.01;
        if (y_ + h <= g_.bodyBottom + eps) return place(row, texts, lines, 0, n, h);
        const double freshTop = kMargin + headerHeight_;
        if (freshTop + h <= g_.bodyBottom + eps) {
            newPage(false);
            return place(row, texts, lines, 0, n, h);
        }
        int from = 0;
        while (from < n) {
            const double room = g_.bodyBottom - y_;
            const int fit = int(std::floor((room - 2 * kPadY - 0.4 + eps) / pitch_));
            if (fit < 1) {
                newPage(false);
                continue;
            }
            if (from + fit >= n) return place(row, texts, lines, from, n, heightFor(n - from));
            place(row, texts, lines, from, from + fit, room);
            from += fit;
            newPage(false);
        }
    }

    // The caption, then the sum in a cell as wide as its figure, its right edge on its column's.
    void summary() {
        const QString role = QStringLiteral("summary");
        const double h = r_.rowHeightMm;
        if (y_ + h > g_.bodyBottom + 0.01) newPage(false);
        int col = -1;
        for (int c = 0; c < r_.columns.size(); ++c)
            if (r_.columns.at(c).field == r_.sumField) col = c;

        auto span = [&](int from, int to) { // columns [from, to)
            double x = g_.left;
            for (int c = 0; c < from; ++c)
                x += g_.widths.at(c);
            double w = 0;
            for (int c = from; c < to; ++c)
                w += g_.widths.at(c);
            return QRectF(x, y_, w, h);
        };
        const QString sum = snap_.sum.toString();
        const int count = int(r_.columns.size());
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        if (col > 0) {
            const QRectF column = span(col, col + 1);
            const double figure = printing::textWidthMm(sum, pt_, true) + 2 * kPadX + kSlack;
            const double left = qMax(g_.left, column.right() - qMax(column.width(), figure));
            const QRectF sumCell(left, y_, column.right() - left, h);
            cell(QRectF(g_.left, y_, left - g_.left, h), r_.summaryCaption, {r_.summaryCaption}, true,
                 Qt::AlignCenter, role);
            cell(sumCell, sum, {sum}, true, right, role).column = col;
            if (col + 1 < count) box(span(col + 1, count), role);
        } else {
            // The sum is the first column or not shown in the table: caption and sum share one line.
            const QRectF whole = count > 0 ? span(0, count) : QRectF(g_.left, y_, 60, h);
            box(whole, role);
            const QRectF inner = whole.adjusted(kPadX, kPadY, -kPadX, -kPadY);
            if (!r_.summaryCaption.isEmpty())
                text(inner, r_.summaryCaption, {r_.summaryCaption}, pt_, true,
                     Qt::AlignLeft | Qt::AlignVCenter, role);
            text(inner, sum, {sum}, pt_, true, right, role).column = col;
        }
        y_ += h;
    }

    void numberPages() {
        const int total = store_.pageCount();
        for (int i = 0; i < total; ++i) {
            Page& p = store_.pages[i];
            PageItem item;
            item.kind = PageItem::Kind::Text;
            item.rect = QRectF(kMargin, p.sizeMm.height() - kMargin - kFooterHeight + 1,
                               p.sizeMm.width() - 2 * kMargin, kFooterHeight - 1);
            item.text = QStringLiteral("第 %1 页 / 共 %2 页").arg(i + 1).arg(total);
            item.lines = QStringList{item.text};
            item.fontPt = kLabelPt;
            item.align = Qt::AlignCenter;
            item.role = QStringLiteral("page");
            p.items << item;
        }
    }

    const Report& r_;
    const Snapshot& snap_;
    Geometry g_;
    double pt_ = 10; // the type of the header, the lines and the summary
    double pitch_ = 0;
    Lines header_;
    double headerHeight_ = 0;
    PageStore store_;
    double y_ = 0;
};

PageStore layoutOn(const Report& r, const std::shared_ptr<const Snapshot>& snap, QSizeF page) {
    PageStore s = Builder(r, *snap, page).build();
    s.relayout = [r, snap](const QSizeF& size) { return layoutOn(r, snap, size); };
    return s;
}

} // namespace

QString reportText(const QVariant& v, ReportColumn::Format format) {
    if (!v.isValid() || v.isNull()) return {};
    using F = ReportColumn::Format;
    switch (format) {
    case F::Money: {
        if (const auto m = moneyOf(v)) return m->toString();
        break;
    }
    case F::Date: {
        if (v.typeId() == QMetaType::QDate) return dates::toText(v.toDate());
        if (v.typeId() == QMetaType::QDateTime) return dates::toText(v.toDateTime().date());
        const QDate d = dates::fromText(v.toString());
        if (d.isValid()) return dates::toText(d);
        break;
    }
    case F::Integer: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (ok) return QString::number(n);
        if (v.typeId() == QMetaType::Double) return QString::number(std::llround(v.toDouble()));
        break;
    }
    case F::Auto:
    case F::Text:
        break;
    }
    return valueText(v);
}

QSizeF Report::pageSizeMm() const {
    return paper == Paper::A4Landscape ? QSizeF(297, 210) : QSizeF(210, 297);
}

PageStore layoutReport(const Report& report, const Dataset& rows) {
    return layoutOn(report, std::make_shared<const Snapshot>(snapshotOf(report, rows)), report.pageSizeMm());
}
