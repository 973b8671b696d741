#pragma once

#include "printing/Report.h"

// The salary report "教工工资报表": every payment the list shows, with the sum of what was paid.
struct TjggzreportForm {
    static QString caption() { return QStringLiteral("教工工资报表"); }
    static Report QuickRep1();
};
