#pragma once

#include "printing/PageStore.h"

#include <QFont>
#include <QString>
#include <QStringList>

// Measuring and breaking text the way the painter sets it: lines one line pitch apart, broken at
// word boundaries (anywhere inside Chinese runs), measured at a printer's resolution so that what
// fits at layout fits on paper.
namespace printing {

QFont pageFont(double pt, bool bold, bool serif = false);

// The distance from one line to the next (1.25 em), in mm.
double linePitchMm(double pt);
// Width in mm of a text on one line.
double textWidthMm(const QString& text, double pt, bool bold, bool serif = false);
// The text broken into lines no wider than widthMm (line breaks in the text are kept); a text
// without wrap is broken only at its own line breaks. An empty text is one empty line.
QStringList breakLines(const QString& text, double pt, bool bold, bool serif, double widthMm,
                       bool wrap = true);
// How wide a text is set (its widest line) and how wide its widest piece that is never broken
// inside: a figure, a date, a telephone number, a Latin word; in Chinese, one character with the
// punctuation that keeps to it. In mm.
struct TextExtent {
    double whole = 0;
    double unbroken = 0;
};
TextExtent textExtentMm(QStringView text, double pt, bool bold, bool serif = false);
// Height in mm that a text takes when wrapped into widthMm (at least one line).
double textHeightMm(const QString& text, double pt, bool bold, double widthMm);

// The smallest type a cell shrinks its text to (legible on paper).
constexpr double kMinFitPt = 7;

// Sets the item's type size and lines so that its text fits its rect: the largest size from its
// own down to minPt (half-point steps) at which the text fits, wrapped (item.wrap) without breaking
// a figure or a word where some size allows that, or else on its own lines each within the width;
// when even minPt does not fit, the lines that fit at minPt, the last one ending in "…". True when
// the whole text fits.
bool fitText(PageItem& item, double minPt = kMinFitPt);

} // namespace printing
