#pragma once

#include "core/Money.h"
#include "core/Progress.h"
#include "printing/Report.h"
#include "printing/TextFit.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

class Dataset;

// What a report's columns hold, read once from its rows, and how wide they are laid out on the
// paper: what the report's pages are made from.
namespace reportcolumns {

inline constexpr double kPadX = 1;        // text inset inside a cell
inline constexpr double kMinReportPt = 6; // the report's type shrinks no further to keep figures whole
inline constexpr double kSlack = 0.05;    // mm a cell is given beyond its text, against rounding

// Money from any value a money column may hold; nullopt for NULL or a text that is no amount.
// Throws DbError for a number beyond what an amount can hold.
std::optional<Money> moneyOf(const QVariant& v);

// The report's cell texts and sum, read from the dataset once: the pages can be laid out again
// (for another paper) from what was printed, whatever the dataset does afterwards. The texts are
// kept one after the other in a few large strings, so that a long report's rows take little more
// than their characters. With them, how wide each column's texts are at the report's own type (a
// column's widest text and widest figure).
class Snapshot {
public:
    explicit Snapshot(int columns) : columns_(columns) {}

    // Appends a row of `columns` texts.
    void addRow(const QStringList& texts) {
        qsizetype need = 0;
        for (const QString& t : texts)
            need += t.size();
        if (blocks_.empty() || blocks_.back().size() + need > blocks_.back().capacity()) {
            blocks_.emplace_back();
            blocks_.back().reserve(qMax(kBlock, need));
        }
        QString& block = blocks_.back();
        rowBlock_.push_back(quint32(blocks_.size() - 1));
        rowStart_.push_back(quint32(block.size()));
        for (const QString& t : texts) {
            block += t;
            ends_.push_back(quint32(block.size()));
        }
    }

    int columns() const { return columns_; }
    int rowCount() const { return int(rowStart_.size()); }
    QStringView cell(int row, int column) const {
        const size_t i = size_t(row) * size_t(columns_) + size_t(column);
        const quint32 from = column == 0 ? rowStart_[size_t(row)] : ends_[i - 1];
        return QStringView(blocks_[rowBlock_[size_t(row)]]).mid(from, ends_[i] - from);
    }
    QStringList row(int r) const {
        QStringList out;
        out.reserve(columns_);
        for (int c = 0; c < columns_; ++c)
            out << cell(r, c).toString();
        return out;
    }

    Money sum;
    QHash<QString, Money> moreSums;      // by field
    QList<printing::TextExtent> extents; // per column: its caption (bold) and every value

private:
    static constexpr qsizetype kBlock = 1 << 16; // characters
    int columns_;
    std::vector<QString> blocks_;
    std::vector<quint32> rowBlock_, rowStart_; // per row: its block and where it starts in it
    std::vector<quint32> ends_;                // per cell: where its text ends in its row's block
};

// The rows' texts, the sums and the columns' extents.
// How much of a report's layout each of its passes over the rows takes (measured on the children
// report): reading the texts (up to kRead), measuring them (up to kMeasured), counting them into
// pages (the rest).
constexpr double kRead = 0.2, kMeasured = 0.5;

// The progress is told the share every so many rows (reading, then measuring) and may stop it.
Snapshot snapshotOf(const Report& r, const Dataset& ds, Progress& progress = Progress::none());
// How wide each column's caption and texts are.
void measure(const Report& r, Snapshot& s, Progress& progress = Progress::none());
// The column the sum stands under: the first that shows the summed field (not a running total of
// it); -1 for none.
int sumColumn(const Report& r);

// The report's type and its columns' widths on the printable width: every column as wide as its
// widest text where the page holds that, each at least as wide as its widest figure (a figure is
// never broken); the rest in the designed proportions. When the figures alone are wider than the
// page, the type shrinks in half points until they fit.
struct Fit {
    double pt = 10;
    QList<double> widths;
};
Fit fitColumns(const Report& r, const Snapshot& snap, double printable);

} // namespace reportcolumns
