#include "core/Dates.h"

#include <QRegularExpression>
#include <cstdlib>

namespace dates {

QString toText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }

QDate fromText(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

int monthAge(const QDate& birth, const QDate& today) {
    if (!birth.isValid() || !today.isValid()) return 0;
    const qint64 days = std::llabs(birth.daysTo(today));
    // days / 30.4375 == days * 16 / 487, exact in integers.
    return int(days * 16 / 487);
}

QDate firstOfMonth(const QDate& d) { return QDate(d.year(), d.month(), 1); }

} // namespace dates
