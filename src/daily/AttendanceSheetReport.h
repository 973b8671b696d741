#pragma once

#include "printing/Report.h"

#include <QDate>

// The attendance month sheet "幼儿考勤月报表" on A4 landscape: a line per child, a narrow column
// per day of the month with its mark, then the days of each status and the days away.
struct TkqybreportForm {
    static QString caption() { return QStringLiteral("幼儿考勤月报表"); }
    // label: the class, month and school days, under the title at the left.
    static Report QuickRep1(const QDate& month, const QString& label);
};
