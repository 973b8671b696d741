#pragma once

#include "printing/Report.h"

class Dataset;

// The summary of the bookings the fee list shows ("幼儿收费退费报表"): one line per booking with its
// total and its items; at the end the sum of the totals, each item's and the refunds' sums under
// their columns, and the fees and the refunds apart.
struct TyestfhzreportForm {
    static QString caption() { return QStringLiteral("幼儿收费退费报表"); }
    // The left header ("班级名称：" + the class chosen) is set by the list before printing; the
    // note under the sums is that of the rows printed.
    static Report QuickRep1(const Dataset& rows);
    // "收费合计：… 退费合计：…": the ten items and the refunds of the visible rows, each added up.
    static QString feesAndRefunds(const Dataset& rows);
};
