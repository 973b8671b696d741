#pragma once

#include <QString>

class ListGrid;
struct AppContext;
class QWidget;

namespace exporting {

// "导出": asks for a file and writes the rows the grid shows, with its visible columns and titles,
// as .xlsx or .csv (UTF-8 with BOM) by the chosen file's type. Reports failures through ctx.messages.
// Silent on a closed list.
void exportGrid(AppContext& ctx, QWidget* parent, const ListGrid& grid, const QString& suggestedName);

// The writing step alone; returns an empty text on success, else the reason. ".csv" files are
// written as CSV, everything else as an Excel workbook. The file appears complete or not at all.
QString writeGrid(const ListGrid& grid, const QString& path);

// The file to write for a chosen name: a name without ".xlsx" or ".csv" gets the extension of the
// chosen filter (".xlsx" unless the CSV filter was chosen).
QString exportPath(const QString& chosen, const QString& selectedFilter = {});

QString xlsxFilter();
QString csvFilter();

} // namespace exporting
