#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace dates {

// yyyy-mm-dd, the one form in which dates are stored, filtered and shown.
QString toText(const QDate& d);
// Parses strictly yyyy-mm-dd (also accepts yyyy-m-d); invalid input gives an invalid QDate.
QDate fromText(const QString& text);

// Whole months between a birth date and a day: |days| / 30.4375, truncated.
int monthAge(const QDate& birth, const QDate& today);

QDate firstOfMonth(const QDate& d);

} // namespace dates
