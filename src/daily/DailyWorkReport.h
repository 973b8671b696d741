#pragma once

#include "printing/Report.h"

// The daily work report "日常工作安排": every task the list shows, by date.
struct TrcgzreportForm {
    static QString caption() { return QStringLiteral("日常工作安排"); }
    static Report QuickRep1();
};
