#include "printing/PagePainter.h"
#include "printing/Report.h"

#include "core/Dates.h"
#include "core/Money.h"
#include "data/Dataset.h"

#include <QDateTime>
#include <cmath>

namespace {

constexpr double kMargin = 15; // mm on every side
constexpr double kTitlePt = 16;
constexpr double kTitleHeight = 10;
constexpr double kLabelPt = 9;
constexpr double kLabelHeight = 6;
constexpr double kCellPt = 10;
constexpr double kPadX = 1; // text inset inside a cell
constexpr double kPadY = 0.4;
constexpr double kFooterHeight = 6;
constexpr int kMaxRowLines = 4; // a taller cell text is clipped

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

struct Geometry {
    QSizeF page;
    double left = 0; // table's left edge
    QList<double> widths;
    double tableWidth = 0;
    double bodyBottom = 0;
};

class Builder {
public:
    Builder(const Report& r, const Dataset& ds) : r_(r), ds_(ds) {
        g_.page = r.paper == Report::Paper::A4Landscape ? QSizeF(297, 210) : QSizeF(210, 297);
        const double printable = g_.page.width() - 2 * kMargin;
        double total = 0;
        for (const ReportColumn& c : r.columns)
            total += qMax(0.0, c.widthMm);
        const double scale = total > printable ? printable / total : 1.0;
        for (const ReportColumn& c : r.columns)
            g_.widths << qMax(0.0, c.widthMm) * scale;
        g_.tableWidth = total * scale;
        g_.left = (g_.page.width() - g_.tableWidth) / 2;
        g_.bodyBottom = g_.page.height() - kMargin - (r.pageNumbers ? kFooterHeight : 0);
        for (const ReportColumn& c : r.columns)
            fields_ << ds.fieldIndex(c.field);
    }

    PageStore build() {
        store_.title = r_.title;
        newPage(true);
        const int n = ds_.isOpen() ? ds_.recordCount() : 0;
        for (int row = 0; row < n; ++row)
            detail(row);
        if (!r_.sumField.isEmpty()) summary();
        if (r_.pageNumbers) numberPages();
        return std::move(store_);
    }

private:
    Page& page() { return store_.pages.last(); }

    PageItem& text(const QRectF& rect, const QString& t, double pt, bool bold, Qt::Alignment align,
                   const QString& role) {
        PageItem i;
        i.kind = PageItem::Kind::Text;
        i.rect = rect;
        i.text = t;
        i.fontPt = pt;
        i.bold = bold;
        i.align = align;
        i.role = role;
        page().items << i;
        return page().items.last();
    }
    void box(const QRectF& rect, const QString& role) {
        PageItem i;
        i.kind = PageItem::Kind::Box;
        i.rect = rect;
        i.role = role;
        page().items << i;
    }
    // A boxed cell with its text inset and wrapped; the text is clipped to the cell.
    PageItem& cell(const QRectF& rect, const QString& t, bool bold, Qt::Alignment align,
                   const QString& role) {
        box(rect, role);
        PageItem& i = text(rect.adjusted(kPadX, kPadY, -kPadX, -kPadY), t, kCellPt, bold, align, role);
        i.wrap = true;
        return i;
    }

    // The height a line of cells needs: the row height, or more for wrapped text, within limits.
    double lineHeight(const QStringList& texts, bool bold) const {
        double h = r_.rowHeightMm;
        const double em = kCellPt * 25.4 / 72;
        for (int c = 0; c < texts.size(); ++c) {
            const QString& t = texts.at(c);
            const double w = g_.widths.at(c) - 2 * kPadX;
            // No glyph of these fonts is wider than 1 em: a short text surely fits on one line.
            if (t.isEmpty() || (t.size() * em <= w && !t.contains(QLatin1Char('\n')))) continue;
            const double need = printing::textHeightMm(t, kCellPt, bold, w) + 2 * kPadY + 0.6;
            h = qMax(h, need);
        }
        const double one = printing::textHeightMm(QStringLiteral("国"), kCellPt, bold, 100);
        return qMin(h, qMax(r_.rowHeightMm, kMaxRowLines * one + 2 * kPadY + 0.6));
    }

    void newPage(bool first) {
        Page p;
        p.sizeMm = g_.page;
        store_.pages << p;
        y_ = kMargin;
        const double printable = g_.page.width() - 2 * kMargin;
        if (first) {
            if (!r_.title.isEmpty()) {
                text(QRectF(kMargin, y_, printable, kTitleHeight), r_.title, kTitlePt, true, Qt::AlignCenter,
                     QStringLiteral("title"));
                y_ += kTitleHeight + 1;
            }
            if (!r_.leftHeader.isEmpty() || !r_.rightHeader.isEmpty()) {
                // Aligned with the table's edges, unless the table is too narrow for the labels.
                const double need = printing::textWidthMm(r_.leftHeader, kLabelPt, false) +
                                    printing::textWidthMm(r_.rightHeader, kLabelPt, false) + 4;
                const QRectF band = g_.tableWidth >= need ? QRectF(g_.left, y_, g_.tableWidth, kLabelHeight)
                                                          : QRectF(kMargin, y_, printable, kLabelHeight);
                if (!r_.leftHeader.isEmpty())
                    text(band, r_.leftHeader, kLabelPt, false, Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("leftHeader"));
                if (!r_.rightHeader.isEmpty())
                    text(band, r_.rightHeader, kLabelPt, false, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("rightHeader"));
                y_ += kLabelHeight + 1;
            }
        }
        columnHeader();
    }

    void columnHeader() {
        QStringList captions;
        for (const ReportColumn& c : r_.columns)
            captions << c.caption;
        const double h = lineHeight(captions, true);
        double x = g_.left;
        for (int c = 0; c < captions.size(); ++c) {
            cell(QRectF(x, y_, g_.widths.at(c), h), captions.at(c), true, Qt::AlignCenter,
                 QStringLiteral("header"))
                .column = c;
            x += g_.widths.at(c);
        }
        y_ += h;
    }

    void detail(int row) {
        QStringList texts;
        for (int c = 0; c < r_.columns.size(); ++c)
            texts << (fields_.at(c) < 0 ? QString()
                                        : reportText(ds_.value(row, fields_.at(c)), r_.columns.at(c).format));
        const double h = lineHeight(texts, false);
        if (y_ + h > g_.bodyBottom + 0.01) newPage(false);
        double x = g_.left;
        for (int c = 0; c < texts.size(); ++c) {
            PageItem& i = cell(QRectF(x, y_, g_.widths.at(c), h), texts.at(c), false, r_.columns.at(c).align,
                               QStringLiteral("detail"));
            i.row = row;
            i.column = c;
            x += g_.widths.at(c);
        }
        y_ += h;
    }

    void summary() {
        const QString role = QStringLiteral("summary");
        const int sumIndex = ds_.fieldIndex(r_.sumField);
        Money sum;
        const int n = ds_.isOpen() ? ds_.recordCount() : 0;
        for (int row = 0; row < n && sumIndex >= 0; ++row)
            if (const auto m = moneyOf(ds_.value(row, sumIndex))) sum += *m;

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
        const int count = int(r_.columns.size());
        if (col > 0) {
            cell(span(0, col), r_.summaryCaption, true, Qt::AlignCenter, role);
            cell(span(col, col + 1), sum.toString(), true, r_.columns.at(col).align, role).column = col;
            if (col + 1 < count) box(span(col + 1, count), role);
        } else {
            // The sum is the first column or not shown in the table: caption and sum share one line.
            const QRectF whole = count > 0 ? span(0, count) : QRectF(g_.left, y_, 60, h);
            box(whole, role);
            const QRectF inner = whole.adjusted(kPadX, kPadY, -kPadX, -kPadY);
            if (!r_.summaryCaption.isEmpty())
                text(inner, r_.summaryCaption, kCellPt, true, Qt::AlignLeft | Qt::AlignVCenter, role);
            text(inner, sum.toString(), kCellPt, true, Qt::AlignRight | Qt::AlignVCenter, role).column = col;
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
            item.fontPt = kLabelPt;
            item.align = Qt::AlignCenter;
            item.role = QStringLiteral("page");
            p.items << item;
        }
    }

    const Report& r_;
    const Dataset& ds_;
    Geometry g_;
    QList<int> fields_;
    PageStore store_;
    double y_ = 0;
};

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
    if (v.typeId() == qMetaTypeId<Money>()) return v.value<Money>().toString();
    if (v.typeId() == QMetaType::QDate) return dates::toText(v.toDate());
    if (v.typeId() == QMetaType::QDateTime) return dates::toText(v.toDateTime().date());
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

PageStore layoutReport(const Report& report, const Dataset& rows) {
    return Builder(report, rows).build();
}
