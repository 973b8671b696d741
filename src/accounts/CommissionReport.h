#pragma once

#include "printing/Report.h"

// The commission report "支付佣金报表": every payment the list shows, with the sum paid.
struct TzfyjreportForm {
    static QString caption() { return QStringLiteral("支付佣金报表"); }
    static Report QuickRep1();
};
