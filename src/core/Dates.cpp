#include "core/Dates.h"

#include <cstdlib>

namespace dates {

// Both run for every date of every row a list reads, shows or exports: written out by hand.
QString toText(const QDate& d) {
    if (!d.isValid()) return {};
    int y, m, day;
    d.getDate(&y, &m, &day);
    if (y < 1 || y > 9999) return d.toString(QStringLiteral("yyyy-MM-dd"));
    const QChar out[10] = {QChar(u'0' + y / 1000),
                           QChar(u'0' + y / 100 % 10),
                           QChar(u'0' + y / 10 % 10),
                           QChar(u'0' + y % 10),
                           QChar(u'-'),
                           QChar(u'0' + m / 10),
                           QChar(u'0' + m % 10),
                           QChar(u'-'),
                           QChar(u'0' + day / 10),
                           QChar(u'0' + day % 10)};
    return QString(out, 10);
}

QDate fromText(const QString& text) {
    // yyyy-m[m]-d[d], ASCII digits, spaces around allowed.
    const QStringView s = QStringView(text).trimmed();
    qsizetype i = 0;
    auto number = [&](int minDigits, int maxDigits) {
        int v = 0, n = 0;
        while (i < s.size() && n < maxDigits && s[i] >= u'0' && s[i] <= u'9') {
            v = v * 10 + (s[i].unicode() - u'0');
            ++i;
            ++n;
        }
        return n >= minDigits ? v : -1;
    };
    const int y = number(4, 4);
    if (y < 0 || i >= s.size() || s[i++] != u'-') return {};
    const int m = number(1, 2);
    if (m < 0 || i >= s.size() || s[i++] != u'-') return {};
    const int d = number(1, 2);
    if (d < 0 || i != s.size()) return {};
    return QDate(y, m, d);
}

int monthAge(const QDate& birth, const QDate& today) {
    if (!birth.isValid() || !today.isValid()) return 0;
    const qint64 days = std::llabs(birth.daysTo(today));
    // days / 30.4375 == days * 16 / 487, exact in integers.
    return int(days * 16 / 487);
}

QDate firstOfMonth(const QDate& d) {
    return QDate(d.year(), d.month(), 1);
}

} // namespace dates
