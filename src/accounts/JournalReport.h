#pragma once

#include "printing/Report.h"

// The journal report ("收支日记帐报表"): every journal row in the journal's order and the period's
// net total (receipts minus payments).
struct TszrjzreportForm {
    static QString caption() { return QStringLiteral("收支日记帐报表"); }
    // period: the line under the title, "统计日期：… 至 …".
    static Report QuickRep1(const QString& period);
};
