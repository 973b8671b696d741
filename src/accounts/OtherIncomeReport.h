#pragma once

#include "printing/Report.h"

// The report "其它收支报表": every booking the list shows; its sum adds income and expense alike
// (the signed balance is the journal's).
struct TqtszreportForm {
    static QString caption() { return QStringLiteral("其它收支报表"); }
    static Report QuickRep1();
};
