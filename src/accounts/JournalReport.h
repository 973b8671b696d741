#pragma once

#include "accounts/Journal.h"
#include "printing/Report.h"

#include <optional>

// The journal report ("收支日记帐报表"): every journal row in the journal's order with the balance
// after it, the period's net total (receipts minus payments), and the cash position.
struct TszrjzreportForm {
    static QString caption() { return QStringLiteral("收支日记帐报表"); }
    // period: the line under the title, "统计日期：… 至 …"; position: that of the journal's rows
    // (none before the first rebuild: no balances then).
    static Report QuickRep1(const QString& period, const std::optional<journal::Position>& position = {});
};

namespace journal {
// "期初余额：…", "本期收入：…", "本期支出：…", "期末余额：…", as the window and the report show them.
QStringList positionTexts(const Position& p);
} // namespace journal
