#pragma once

#include <QString>

class ListGrid;
struct AppContext;
class QWidget;

namespace exporting {

// "导出": asks for a file and writes the rows the grid shows, with its visible columns and titles,
// as .xlsx or .csv (UTF-8 with BOM) by the chosen file's type. Reports failures through ctx.messages.
void exportGrid(AppContext& ctx, QWidget* parent, const ListGrid& grid, const QString& suggestedName);

// The writing step alone; returns an empty text on success, else the reason.
QString writeGrid(const ListGrid& grid, const QString& path);

} // namespace exporting
