#pragma once

#include "printing/Report.h"

// The staff basic report ("教职工基本情况报表"): every staff member the list shows, in its order.
struct TjsdareportForm {
    static QString caption() { return QStringLiteral("教职工基本情况报表"); }
    static Report QuickRep1();
};
