#pragma once

#include "printing/Report.h"

// The loan report "借贷登记信息": every movement the list shows; its sum adds all types alike
// (the journal gives them their signs).
struct TjddjreportForm {
    static QString caption() { return QStringLiteral("借贷登记信息"); }
    static Report QuickRep1();
};
