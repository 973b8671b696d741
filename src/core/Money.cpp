#include "core/Money.h"

#include <QRegularExpression>

std::optional<Money> Money::parse(const QString& text) {
    QString s = text.trimmed();
    if (s.isEmpty()) return std::nullopt;
    if (s.contains(QLatin1Char(','))) {
        // Commas only where they group the thousands of the whole part: 1,234,567.50.
        static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(,\\d{3})+(\\.\\d*)?$"));
        if (!grouped.match(s).hasMatch()) return std::nullopt;
        s.remove(QLatin1Char(','));
    }
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.startsWith(QLatin1Char('-'));
        s = s.mid(1);
    }
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? s : s.left(dot);
    const QString frac = dot < 0 ? QString() : s.mid(dot + 1);
    if (whole.isEmpty() && frac.isEmpty()) return std::nullopt;
    if (frac.size() > 2 || whole.size() > 15) return std::nullopt;
    for (QChar c : whole + frac)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    std::int64_t cents = whole.isEmpty() ? 0 : whole.toLongLong() * 100;
    if (!frac.isEmpty()) cents += frac.size() == 1 ? frac.toInt() * 10 : frac.toInt();
    return fromCents(negative ? -cents : cents);
}

QString Money::toString() const {
    // The magnitude unsigned: the most negative amount has no positive counterpart.
    const std::uint64_t a = cents_ < 0 ? 0 - std::uint64_t(cents_) : std::uint64_t(cents_);
    return QStringLiteral("%1%2.%3")
        .arg(cents_ < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(int(a % 100), 2, 10, QLatin1Char('0'));
}
