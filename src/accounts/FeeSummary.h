#pragma once

#include "printing/Report.h"

// The summary of the bookings the fee list shows ("幼儿收费退费报表"): one line per booking with its
// total and its items, the sum of the totals at the end.
struct TyestfhzreportForm {
    static QString caption() { return QStringLiteral("幼儿收费退费报表"); }
    // The left header ("班级名称：" + the class chosen) is set by the list before printing.
    static Report QuickRep1();
};
