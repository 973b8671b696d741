#pragma once

#include "printing/Report.h"

// The reports of the money books share one shape: A4 portrait with boxed cells, no page footer,
// and a summary band "金额合计：" with the exact sum of one money column over the lines printed.
Report moneyBookReport(const QString& title, const QString& sumField);
// A column of amounts: always two decimals, at the right of its cell.
ReportColumn amountColumn(const QString& caption, const QString& field, double widthMm);
// A column of text (a name, a remark) or dates, shown as stored.
ReportColumn textColumn(const QString& caption, const QString& field, double widthMm);
