#pragma once

#include "core/Money.h"

#include <QString>

// An amount written in Chinese capital numerals, as on fee receipts.
//
// Conversion type 0 reads money: yuan, 角 and 分, rounded to two decimals (halves away from zero),
// "元整" for a whole amount ("壹佰元整", "壹元零伍分", "伍角"). Type 1 reads a plain number: the
// whole part the same way and a fraction digit by digit after "点" ("叁点零伍").
// A negative amount is prefixed with "负", also when it rounds to zero ("负零元整").
//
// Any other type gives an empty text and the refusal in error; the caller shows it in a plain
// message box and stops what it was doing.
struct AmountInCapitalsResult {
    QString text;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The amount as a binary number: read from its plain decimal form of at most 15 significant digits.
AmountInCapitalsResult AmountInCapitals(int conversionType, double amount);
// Exact amounts of money.
AmountInCapitalsResult AmountInCapitals(int conversionType, Money amount);
// A decimal text such as "-1234.5" (digits, at most one point, optional leading minus).
AmountInCapitalsResult amountInCapitalsFromText(int conversionType, const QString& decimal);

namespace capitals {
// The refusal for a conversion type other than 0 or 1.
QString typeError();
} // namespace capitals
