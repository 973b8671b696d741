#pragma once

#include "core/Progress.h"
#include "printing/PageStore.h"
#include "printing/PdfText.h"
#include "printing/TextFit.h"

#include <QImage>

class QPainter;
class QPaintDevice;
class QPrinter;

// Drawing laid-out pages on a paint device. Pages are in mm; the device decides the resolution.
// Text is set in Noto Sans CJK SC (serif items in Noto Serif CJK SC) so that Chinese renders the
// same on screen, on paper and in PDF files.
namespace printing {

// Draws one page with its top-left corner at the painter's origin, dotsPerMm device units per mm;
// the characters drawn go to *printed when given.
void paintPage(QPainter& painter, const Page& page, double dotsPerMm, PrintedText* printed = nullptr);

// Sets the printer's paper and orientation from a page (A4 either way, or a custom size).
void setUpPrinterFor(QPrinter& printer, const Page& page);

// Draws the pages on the printer: the chosen page range (all when none), the chosen copies
// (repeated here when the printer cannot make copies itself). A page larger than the printer's
// paper (a free layout on smaller paper) is scaled down to fit it; reports are laid out again for
// the paper instead (PageStore::relayout).
void printPages(const PageStore& pages, QPrinter& printer);
// The same, on a painter already open on the printer (the preview's "打印"); the progress hears
// after each page.
void paintPages(const PageStore& pages, QPrinter& printer, QPainter& painter, bool honourRange,
                PrintedText* printed = nullptr, Progress& progress = Progress::none());

// Writes the pages to a PDF file, one PDF page per page with its own size, whose text extracts as
// the characters printed. The pages go through a temporary file: none is held in memory. Empty
// text on success.
QString writePdf(const PageStore& pages, const QString& path);
// Mends the text map of a PDF file the printer wrote with these characters (see mendPdfText).
QString mendPrintedPdf(const PrintedText& printed, const QString& path);

// One page as a picture (for thumbnails and checks).
QImage renderPage(const Page& page, double dpi = 150);

} // namespace printing
