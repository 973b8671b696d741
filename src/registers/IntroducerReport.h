#pragma once

#include "printing/Report.h"

// The introducer report ("介绍人信息报表"): every introducer the list shows, in its order.
struct TjsrreportForm {
    static QString caption() { return QStringLiteral("介绍人信息报表"); }
    static Report QuickRep1();
};
