#pragma once

#include "printing/Report.h"

// The examination report "幼儿体检情况" on A4 landscape: every examination the list shows, in its
// order; class, assessment and remark are not printed.
struct TyetjreportForm {
    static QString caption() { return QStringLiteral("幼儿体检情况"); }
    static Report QuickRep1();
};
