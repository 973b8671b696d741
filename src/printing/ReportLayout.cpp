#include "printing/PagePainter.h"
#include "printing/Report.h"
#include "printing/ReportColumns.h"

#include "core/Dates.h"
#include "core/Money.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/ValueText.h"

#include <QDateTime>
#include <QHash>
#include <cmath>
#include <memory>
#include <vector>

QString sumOutOfRange() {
    return QStringLiteral("合计金额超出范围，不能打印！请检查各条记录的金额。");
}

namespace {

constexpr double kMargin = 15; // mm on every side
constexpr double kTitlePt = 16;
constexpr double kTitleHeight = 10;
constexpr double kLabelPt = 9;
constexpr double kLabelHeight = 6;
constexpr double kPadY = 0.4;
constexpr double kFooterHeight = 6;

using reportcolumns::Fit;
using reportcolumns::kMeasured;
using reportcolumns::kMinReportPt;
using reportcolumns::kPadX;
using reportcolumns::kSlack;
using reportcolumns::moneyOf;
using reportcolumns::Snapshot;

// Where a page starts: the first row on it and that row's first line (a row continued from the
// page before), or the row count for a page that holds only the summary.
struct PageStart {
    int row = 0;
    int line = 0;
};

// A report laid out on one paper: the type and the columns fitted to it, and where each page
// starts. Pages are laid out from there whenever one is asked for; nothing else is kept.
class Layout {
public:
    Layout(const Report& r, std::shared_ptr<const Snapshot> snap, QSizeF page,
           Progress& progress = Progress::none())
        : r_(r), snap_(std::move(snap)) {
        page_ = page;
        const Fit fit = reportcolumns::fitColumns(r, *snap_, page_.width() - 2 * kMargin);
        pt_ = fit.pt;
        widths_ = fit.widths;
        for (double w : widths_)
            tableWidth_ += w;
        left_ = (page_.width() - tableWidth_) / 2;
        bodyBottom_ = page_.height() - kMargin - (r.pageNumbers ? kFooterHeight : 0);
        pitch_ = printing::linePitchMm(pt_);
        QStringList captions;
        for (const ReportColumn& c : r_.columns)
            captions << c.caption;
        header_ = linesOf(captions, true);
        headerHeight_ = heightFor(header_);
        // Made once for this paper, whenever the first page is laid out again.
        if (r_.picture && r_.pictureHeightMm > 0)
            picture_ = r_.picture(QSizeF(page_.width() - 2 * kMargin, r_.pictureHeightMm));
        // Where each page starts, from one pass over the rows that places nothing.
        starts_ << PageStart{};
        const int rows = snap_->rowCount();
        for (;;) {
            const std::optional<PageStart> next = run(int(starts_.size()) - 1, starts_.last(), nullptr);
            if (!next) break;
            starts_ << *next;
            ProgressPart(progress, kMeasured, 1).share(next->row, rows);
            progress.checkCancelled();
        }
        progress.share(1, 1);
    }

    int pageCount() const { return int(starts_.size()); }

    Page page(int index) const {
        Page p;
        p.sizeMm = page_;
        run(index, starts_.at(index), &p);
        return p;
    }

private:
    using Lines = QList<QStringList>; // per column

    // What laying out one page keeps: where it is on the page and the items placed (none while
    // only counting pages).
    struct Run {
        Page* out;
        double y = kMargin;
    };

    PageItem* text(Run& run, const QRectF& rect, const QString& t, const QStringList& lines, double pt,
                   bool bold, Qt::Alignment align, const QString& role) const {
        if (!run.out) return nullptr;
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
        run.out->items << std::move(i);
        return &run.out->items.last();
    }
    void box(Run& run, const QRectF& rect, const QString& role) const {
        if (!run.out) return;
        PageItem i;
        i.kind = PageItem::Kind::Box;
        i.rect = rect;
        i.role = role;
        run.out->items << std::move(i);
    }
    // A boxed cell with its text inset, in the lines laid out for it; the text item or null.
    PageItem* cell(Run& run, const QRectF& rect, const QString& t, const QStringList& lines, bool bold,
                   Qt::Alignment align, const QString& role, int row = -1, int column = -1) const {
        box(run, rect, role);
        PageItem* i = text(run, rect.adjusted(kPadX, kPadY, -kPadX, -kPadY), t,
                           t.isEmpty() ? QStringList() : lines, pt_, bold, align, role);
        if (i) {
            i->row = row;
            i->column = column;
        }
        return i;
    }

    Lines linesOf(const QStringList& texts, bool bold) const {
        Lines out;
        out.reserve(texts.size());
        for (int c = 0; c < texts.size(); ++c)
            out << printing::breakLines(texts.at(c), pt_, bold, false, widths_.at(c) - 2 * kPadX);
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

    // Lays out page `index` from `start` (items into run.out when it is set). Returns where the
    // next page starts; none after the last page.
    std::optional<PageStart> run(int index, PageStart start, Page* out) const {
        Run run{out};
        const double printable = page_.width() - 2 * kMargin;
        if (index == 0) {
            if (!r_.title.isEmpty()) {
                const QStringList lines = printing::breakLines(r_.title, kTitlePt, true, false, printable);
                const double h = qMax(kTitleHeight, lines.size() * printing::linePitchMm(kTitlePt));
                text(run, QRectF(kMargin, run.y, printable, h), r_.title, lines, kTitlePt, true,
                     Qt::AlignCenter, QStringLiteral("title"));
                run.y += h + 1;
            }
            labels(run, printable);
            if (r_.picture && r_.pictureHeightMm > 0) {
                if (run.out) {
                    PageItem i;
                    i.kind = PageItem::Kind::Image;
                    i.rect = QRectF(kMargin, run.y, printable, r_.pictureHeightMm);
                    i.image = picture_;
                    i.role = QStringLiteral("picture");
                    run.out->items << std::move(i);
                }
                run.y += r_.pictureHeightMm + 2;
            }
        }
        columnHeader(run);
        const int rows = snap_->rowCount();
        for (int row = start.row; row < rows; ++row) {
            const int from = row == start.row ? start.line : 0;
            if (const std::optional<int> next = detail(run, row, from)) {
                if (out) numberPage(run, index);
                return PageStart{row, *next};
            }
        }
        // A page after the rows: {rows, 0} starts with the summary, {rows, 1} holds the note alone.
        const bool summaryDone = start.row >= rows && start.line == 1;
        if (!r_.sumField.isEmpty() && !summaryDone) {
            // The summary goes to the next page when this one is full.
            const bool ownPage = index > 0 && start.row >= rows;
            if (!ownPage && run.y + r_.rowHeightMm > bodyBottom_ + 0.01) {
                if (out) numberPage(run, index);
                return PageStart{rows, 0};
            }
            summary(run);
        }
        if (!r_.note.isEmpty()) {
            const bool ownPage = index > 0 && start.row >= rows && (summaryDone || r_.sumField.isEmpty());
            if (!ownPage && run.y + 1 + noteHeight(noteLines()) > bodyBottom_ + 0.01) {
                if (out) numberPage(run, index);
                return PageStart{rows, 1};
            }
            note(run);
        }
        if (out) numberPage(run, index);
        return std::nullopt;
    }

    QStringList noteLines() const {
        return printing::breakLines(r_.note, kLabelPt, false, false, tableWidth_);
    }
    static double noteHeight(const QStringList& lines) {
        return qMax(kLabelHeight, lines.size() * printing::linePitchMm(kLabelPt));
    }

    // The note under the summary, as wide as the table.
    void note(Run& run) const {
        const QStringList lines = noteLines();
        const double h = noteHeight(lines);
        text(run, QRectF(left_, run.y + 1, tableWidth_, h), r_.note, lines, kLabelPt, false,
             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("note"));
        run.y += 1 + h;
    }

    // leftHeader and rightHeader on one line, aligned with the table's edges when it is wide
    // enough; one below the other when together they do not fit the paper.
    void labels(Run& run, double printable) const {
        if (r_.leftHeader.isEmpty() && r_.rightHeader.isEmpty()) return;
        const double lw = printing::textWidthMm(r_.leftHeader, kLabelPt, false);
        const double rw = printing::textWidthMm(r_.rightHeader, kLabelPt, false);
        const double need = lw + rw + 4;
        const QRectF wide(kMargin, run.y, printable, kLabelHeight);
        const QRectF band = tableWidth_ >= need ? QRectF(left_, run.y, tableWidth_, kLabelHeight) : wide;
        auto label = [&](const QString& t, QRectF rect, Qt::Alignment align, const QString& role) {
            const QStringList lines = printing::breakLines(t, kLabelPt, false, false, rect.width());
            rect.setHeight(qMax(kLabelHeight, lines.size() * printing::linePitchMm(kLabelPt)));
            text(run, rect, t, lines, kLabelPt, false, align | Qt::AlignVCenter, role);
            return rect.height();
        };
        const QString left = QStringLiteral("leftHeader"), right = QStringLiteral("rightHeader");
        if (need <= printable || r_.leftHeader.isEmpty() || r_.rightHeader.isEmpty()) {
            double h = 0;
            if (!r_.leftHeader.isEmpty()) h = label(r_.leftHeader, band, Qt::AlignLeft, left);
            if (!r_.rightHeader.isEmpty()) h = qMax(h, label(r_.rightHeader, band, Qt::AlignRight, right));
            run.y += h + 1;
        } else {
            run.y += label(r_.leftHeader, wide, Qt::AlignLeft, left);
            run.y += label(r_.rightHeader, wide.translated(0, run.y - wide.top()), Qt::AlignRight, right) + 1;
        }
    }

    void columnHeader(Run& run) const {
        double x = left_;
        for (int c = 0; c < r_.columns.size(); ++c) {
            cell(run, QRectF(x, run.y, widths_.at(c), headerHeight_), r_.columns.at(c).caption, header_.at(c),
                 true, Qt::AlignCenter, QStringLiteral("header"), -1, c);
            x += widths_.at(c);
        }
        run.y += headerHeight_;
    }

    // One part of a row: lines [from, to) of every cell, in boxes of height h.
    void place(Run& run, int row, const QStringList& texts, const Lines& lines, int from, int to,
               double h) const {
        if (run.out) {
            const bool whole = from == 0 && to >= lineCount(lines);
            double x = left_;
            for (int c = 0; c < texts.size(); ++c) {
                const QStringList part = whole ? lines.at(c) : lines.at(c).mid(from, to - from);
                const QString t = whole ? texts.at(c) : part.join(QLatin1Char('\n'));
                cell(run, QRectF(x, run.y, widths_.at(c), h), t, part, false, r_.columns.at(c).align,
                     QStringLiteral("detail"), row, c);
                x += widths_.at(c);
            }
        }
        run.y += h;
    }

    // Lines [from, …) of a row. A row grows to hold its whole text; one that does not fit what is
    // left of the page goes to the next page, and one taller than a whole page starts here and
    // continues on the next pages. Returns the line the next page starts the row with, or none
    // when the row is done.
    std::optional<int> detail(Run& run, int row, int from) const {
        const QStringList texts = snap_->row(row);
        const Lines lines = linesOf(texts, false);
        const int n = lineCount(lines);
        const double eps = 0.01;
        const double freshTop = kMargin + headerHeight_;
        if (from == 0) {
            const double h = heightFor(n);
            if (run.y + h <= bodyBottom_ + eps) {
                place(run, row, texts, lines, 0, n, h);
                return std::nullopt;
            }
            // It fits a page of its own: it starts the next one (unless this page has just begun).
            if (freshTop + h <= bodyBottom_ + eps && run.y > freshTop + eps) return 0;
        }
        const double room = bodyBottom_ - run.y;
        int fit = int(std::floor((room - 2 * kPadY - 0.4 + eps) / pitch_));
        if (fit < 1) {
            if (run.y > freshTop + eps) return from;
            fit = 1; // not even one line fits a fresh page (a header taller than the paper): it overflows
        }
        if (from + fit >= n) {
            place(run, row, texts, lines, from, n, heightFor(n - from));
            return std::nullopt;
        }
        place(run, row, texts, lines, from, from + fit, room);
        return from + fit;
    }

    // The caption, then the sum in a cell as wide as its figure, its right edge on its column's.
    void summary(Run& run) const {
        const QString role = QStringLiteral("summary");
        const double h = r_.rowHeightMm;
        const int col = reportcolumns::sumColumn(r_);

        auto span = [&](int from, int to) { // columns [from, to)
            double x = left_;
            for (int c = 0; c < from; ++c)
                x += widths_.at(c);
            double w = 0;
            for (int c = from; c < to; ++c)
                w += widths_.at(c);
            return QRectF(x, run.y, w, h);
        };
        const QString sum = snap_->sum.toString();
        const int count = int(r_.columns.size());
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        if (col > 0) {
            const QRectF column = span(col, col + 1);
            const double figure = printing::textWidthMm(sum, pt_, true) + 2 * kPadX + kSlack;
            const double left = qMax(left_, column.right() - qMax(column.width(), figure));
            const QRectF sumCell(left, run.y, column.right() - left, h);
            cell(run, QRectF(left_, run.y, left - left_, h), r_.summaryCaption, {r_.summaryCaption}, true,
                 Qt::AlignCenter, role);
            cell(run, sumCell, sum, {sum}, true, right, role, -1, col);
            // The further sums each under its column, the columns between them empty; all in one
            // type, smaller than the lines' where a column is narrower than its sum's figure.
            QList<int> more;
            double pt = pt_;
            for (int c = col + 1; c < count; ++c) {
                const auto m = snap_->moreSums.constFind(r_.columns.at(c).field);
                if (m == snap_->moreSums.constEnd()) continue;
                more << c;
                while (pt - 0.5 >= kMinReportPt - 1e-9 &&
                       printing::textWidthMm(m->toString(), pt, true) + 2 * kPadX + kSlack > widths_.at(c))
                    pt -= 0.5;
            }
            int from = col + 1;
            for (int c : more) {
                if (from < c) box(run, span(from, c), role);
                const QString t = snap_->moreSums.value(r_.columns.at(c).field).toString();
                const QRectF rect = span(c, c + 1);
                box(run, rect, role);
                if (PageItem* i =
                        text(run, rect.adjusted(kPadX, kPadY, -kPadX, -kPadY), t, {t}, pt, true, right, role))
                    i->column = c;
                from = c + 1;
            }
            if (from < count) box(run, span(from, count), role);
        } else {
            // The sum is the first column or not shown in the table: caption and sum share one line.
            const QRectF whole = count > 0 ? span(0, count) : QRectF(left_, run.y, 60, h);
            box(run, whole, role);
            const QRectF inner = whole.adjusted(kPadX, kPadY, -kPadX, -kPadY);
            if (!r_.summaryCaption.isEmpty())
                text(run, inner, r_.summaryCaption, {r_.summaryCaption}, pt_, true,
                     Qt::AlignLeft | Qt::AlignVCenter, role);
            if (PageItem* i = text(run, inner, sum, {sum}, pt_, true, right, role)) i->column = col;
        }
        run.y += h;
    }

    void numberPage(Run& run, int index) const {
        if (!r_.pageNumbers || !run.out) return;
        PageItem item;
        item.kind = PageItem::Kind::Text;
        item.rect = QRectF(kMargin, page_.height() - kMargin - kFooterHeight + 1, page_.width() - 2 * kMargin,
                           kFooterHeight - 1);
        item.text = QStringLiteral("第 %1 页 / 共 %2 页").arg(index + 1).arg(pageCount());
        item.lines = QStringList{item.text};
        item.fontPt = kLabelPt;
        item.align = Qt::AlignCenter;
        item.role = QStringLiteral("page");
        run.out->items << item;
    }

    const Report r_;
    const std::shared_ptr<const Snapshot> snap_;
    QSizeF page_;
    double pt_ = 10; // the type of the header, the lines and the summary
    QList<double> widths_;
    double tableWidth_ = 0;
    double left_ = 0; // the table's left edge
    double bodyBottom_ = 0;
    double pitch_ = 0;
    Lines header_;
    double headerHeight_ = 0;
    QImage picture_;
    QList<PageStart> starts_;
};

PageStore layoutOn(const Report& r, const std::shared_ptr<const Snapshot>& snap, QSizeF page,
                   Progress& progress = Progress::none()) {
    auto layout = std::make_shared<const Layout>(r, snap, page, progress);
    PageStore s;
    s.title = r.title;
    s.pages = PageList(layout->pageCount(), [layout](int i) { return layout->page(i); });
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

PageStore layoutReport(const Report& report, const Dataset& rows, Progress& progress) {
    return layoutOn(report,
                    std::make_shared<const Snapshot>(reportcolumns::snapshotOf(report, rows, progress)),
                    report.pageSizeMm(), progress);
}

PageStore layoutReport(const Report& report, const QList<QStringList>& rows) {
    Report r = report;
    r.sumField.clear();
    Snapshot s(int(r.columns.size()));
    for (QStringList row : rows) {
        // One text per column, whatever the caller gave.
        row.resize(r.columns.size());
        s.addRow(row);
    }
    reportcolumns::measure(r, s);
    return layoutOn(r, std::make_shared<const Snapshot>(std::move(s)), r.pageSizeMm());
}
