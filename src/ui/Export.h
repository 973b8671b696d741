#pragma once

#include "core/Progress.h"

#include <QString>

class ListGrid;
struct AppContext;
class QImage;
class QWidget;

namespace exporting {

// "导出": asks for a file and writes the rows the grid shows, with its visible columns and titles,
// as .xlsx or .csv (UTF-8 with BOM) by the chosen file's type. Reports failures through ctx.messages.
// Silent on a closed list.
void exportGrid(AppContext& ctx, QWidget* parent, const ListGrid& grid, const QString& suggestedName);

// The writing step alone; returns an empty text on success, else the reason. ".csv" files are
// written as CSV, everything else as an Excel workbook. The file appears complete or not at all:
// stopped by the progress (Cancelled), there is none, and a file it would have replaced stays.
QString writeGrid(const ListGrid& grid, const QString& path, Progress& progress = Progress::none());

// The file to write for a chosen name: a name without ".xlsx" or ".csv" gets the extension of the
// chosen filter (".xlsx" unless the CSV filter was chosen).
QString exportPath(const QString& chosen, const QString& selectedFilter = {});

QString xlsxFilter();
QString csvFilter();

// "导出图片": asks for a file and writes image to it as PNG (".png" added to a name without it).
// Reports the outcome through ctx.messages.
void exportImage(AppContext& ctx, QWidget* parent, const QImage& image, const QString& suggestedName);
// The writing step alone: the file appears complete or not at all, with the mode of the file it
// replaces (a new one's under the umask). An empty text on success, else what went wrong and what
// to do, as writeGrid() tells it.
QString writeImage(const QImage& image, const QString& path);
QString pngFilter();

} // namespace exporting
