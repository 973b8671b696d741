#include "core/AmountInCapitals.h"

#include <cmath>
#include <cstdio>

namespace {

const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

QString digit(QChar d) {
    return kDigits.at(d.digitValue());
}

// One group of at most four digits, 1..9999: one "零" per run of zeros between non-zero digits.
QString group(int g) {
    const int d1 = g / 1000, d2 = g / 100 % 10, d3 = g / 10 % 10, d4 = g % 10;
    auto cap = [](int d) { return kDigits.at(d); };
    QString thousands, hundreds, tens, units;
    if (d1) thousands = cap(d1) + QStringLiteral("仟");
    if (d2)
        hundreds = cap(d2) + QStringLiteral("佰");
    else if (d1)
        hundreds = QStringLiteral("零");
    if (d3)
        tens = (d1 == 0 && d2 == 0 && d3 == 1) ? QStringLiteral("拾") : cap(d3) + QStringLiteral("拾");
    else if (d2)
        tens = QStringLiteral("零");
    if (d4) units = cap(d4);
    if (d2 == 0 && d3 == 0 && d4 == 0) hundreds.clear(), tens.clear(), units.clear();
    if (d3 == 0 && d4 == 0) tens.clear(), units.clear();
    return thousands + hundreds + tens + units;
}

// A lower four-digit group after 万 or 亿: silent when 0, a leading "零" when it starts with 0.
QString lowerGroup(int l) {
    if (l == 0) return {};
    return (l < 1000 ? QStringLiteral("零") : QString()) + group(l);
}

// The whole part; w has no leading zeros (or is "0").
QString whole(const QString& w) {
    if (w == QLatin1String("0")) return QStringLiteral("零");
    const int n = int(w.size());
    if (n <= 4) return group(w.toInt());
    if (n <= 8) return whole(w.left(n - 4)) + QStringLiteral("万") + lowerGroup(w.right(4).toInt());
    const int m = w.mid(n - 8, 4).toInt(), l = w.right(4).toInt();
    QString middle;
    if (m != 0)
        middle = (m < 1000 ? QStringLiteral("零") : QString()) + group(m) + QStringLiteral("万");
    else if (l >= 1000)
        middle = QStringLiteral("零");
    return whole(w.left(n - 8)) + QStringLiteral("亿") + middle + lowerGroup(l);
}

// Adds one to a string of decimal digits.
QString increment(QString digits) {
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}

AmountInCapitalsResult read(int type, bool negative, QString w, QString f) {
    if (type != 0 && type != 1) return {{}, capitals::typeError()};
    while (w.size() > 1 && w.startsWith(QLatin1Char('0')))
        w.remove(0, 1);
    if (w.isEmpty()) w = QStringLiteral("0");
    while (f.endsWith(QLatin1Char('0')))
        f.chop(1);

    if (type == 0 && f.size() > 2) {
        // Halves away from zero on the decimal digits themselves, so 1.005 is 1.01.
        const bool up = f.at(2) >= QLatin1Char('5');
        QString cents = w + f.left(2);
        if (up) cents = increment(cents);
        w = cents.left(cents.size() - 2);
        f = cents.right(2);
        while (w.size() > 1 && w.startsWith(QLatin1Char('0')))
            w.remove(0, 1);
        if (w.isEmpty()) w = QStringLiteral("0");
    }
    if (f.count(QLatin1Char('0')) == f.size()) f.clear();

    const QString prefix = negative ? QStringLiteral("负") : QString();
    const QString r = whole(w);
    const bool zeroWhole = w == QLatin1String("0");

    if (type == 1) {
        if (f.isEmpty()) return {prefix + r, {}};
        QString frac;
        for (QChar c : f)
            frac += digit(c);
        return {prefix + r + QStringLiteral("点") + frac, {}};
    }

    if (f.isEmpty()) return {prefix + r + QStringLiteral("元整"), {}};
    if (f.size() == 1) f += QLatin1Char('0');
    QString jiao, fen;
    if (f.at(0) != QLatin1Char('0'))
        jiao = digit(f.at(0)) + QStringLiteral("角");
    else if (!zeroWhole)
        jiao = QStringLiteral("零");
    if (f.at(1) != QLatin1Char('0')) fen = digit(f.at(1)) + QStringLiteral("分");
    if (zeroWhole) return {prefix + jiao + fen, {}};
    return {prefix + r + QStringLiteral("元") + jiao + fen, {}};
}

QString invalidAmount() {
    return QStringLiteral("参数错误：金额不是有效数字！");
}

} // namespace

namespace capitals {
QString typeError() {
    return QStringLiteral("参数错误：选择转换类型参数值错误！");
}
} // namespace capitals

AmountInCapitalsResult AmountInCapitals(int conversionType, double amount) {
    if (conversionType != 0 && conversionType != 1) return {{}, capitals::typeError()};
    if (!std::isfinite(amount)) return {{}, invalidAmount()};
    const bool negative = amount < 0;
    const double mag = std::fabs(amount);
    if (mag == 0) return read(conversionType, negative, QStringLiteral("0"), {});
    // Fifteen significant digits, then written out in plain decimal form.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", mag);
    const QString s = QString::fromLatin1(buf);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    const QString digits = s.left(1) + s.mid(2, e - 2);
    const int exp = s.mid(e + 1).toInt();
    QString w, f;
    if (exp >= 14) {
        w = digits + QString(exp - 14, QLatin1Char('0'));
    } else if (exp >= 0) {
        w = digits.left(exp + 1);
        f = digits.mid(exp + 1);
    } else {
        w = QStringLiteral("0");
        f = QString(-exp - 1, QLatin1Char('0')) + digits;
    }
    return read(conversionType, negative, w, f);
}

AmountInCapitalsResult AmountInCapitals(int conversionType, Money amount) {
    const bool negative = amount.cents() < 0;
    const quint64 mag = negative ? quint64(0) - quint64(amount.cents()) : quint64(amount.cents());
    return read(conversionType, negative, QString::number(mag / 100),
                QStringLiteral("%1").arg(mag % 100, 2, 10, QLatin1Char('0')));
}

AmountInCapitalsResult amountInCapitalsFromText(int conversionType, const QString& decimal) {
    if (conversionType != 0 && conversionType != 1) return {{}, capitals::typeError()};
    QString t = decimal.trimmed();
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative) t.remove(0, 1);
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const QString w = dot < 0 ? t : t.left(dot);
    const QString f = dot < 0 ? QString() : t.mid(dot + 1);
    auto allDigits = [](const QString& s) {
        for (QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        return true;
    };
    if ((w.isEmpty() && f.isEmpty()) || !allDigits(w) || !allDigits(f)) return {{}, invalidAmount()};
    // "-0" and "-0.00" are zero, not below zero.
    const bool belowZero = negative && (w + f).count(QLatin1Char('0')) != (w + f).size();
    return read(conversionType, belowZero, w, f);
}
