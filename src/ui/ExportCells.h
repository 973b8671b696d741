#pragma once

#include <QByteArray>
#include <QString>
#include <string>

class RowStore;

// The cells of an export made from the stored values themselves: the bytes of a CSV cell, and the
// text and display width of an Excel cell, without a QVariant or a QString on the way.
namespace exportcells {

// Appends a CSV cell: the text the grid shows, a text a spreadsheet would take for a formula (=, +,
// -, @, a tab or a return at its start, unless it is a plain number) with an apostrophe in front,
// quoted when it holds a comma, a quote or a line break.
void appendCsv(QByteArray& out, const RowStore& rows, int row, int column);
void appendCsv(QByteArray& out, const QString& text);

// The text a cell of a text column holds, NUL-terminated in buf for the workbook, cut to a cell's
// 32767 characters; and its width in character cells (Chinese characters take two).
const char* xlsxText(std::string& buf, const RowStore& rows, int row, int column, int* width);
int displayWidth(const QString& text);

} // namespace exportcells
