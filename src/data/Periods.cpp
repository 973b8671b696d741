#include "data/Periods.h"

#include <QStringList>

namespace periods {

QList<Period> monthsOf(int year) {
    QList<Period> out;
    for (int m = 1; m <= 12; ++m) {
        const QDate first(year, m, 1);
        out.append({first, first.addMonths(1).addDays(-1)});
    }
    return out;
}

Buckets buckets(const QString& column, const QList<Period>& periods, bool withEarlier) {
    Buckets b;
    if (periods.isEmpty()) {
        b.expression = QStringLiteral("null");
        b.within = QStringLiteral("1=0");
        return b;
    }
    bool adjoining = true;
    for (int i = 1; i < periods.size(); ++i)
        adjoining = adjoining && periods.at(i).first == periods.at(i - 1).second.addDays(1);
    // Periods that follow each other without a gap (the months of a year) need only their last
    // days: the first period that a date does not lie after is its own.
    QStringList whens;
    b.params.insert(QStringLiteral("a0"), periods.first().first);
    if (withEarlier) whens << QStringLiteral("when %1<:a0 then -1").arg(column);
    for (int i = 0; i < periods.size(); ++i) {
        if (adjoining) {
            whens << QStringLiteral("when %1<=:z%2 then %2").arg(column).arg(i);
        } else {
            whens << QStringLiteral("when %1>=:a%2 and %1<=:z%2 then %2").arg(column).arg(i);
            b.params.insert(QStringLiteral("a%1").arg(i), periods.at(i).first);
        }
        b.params.insert(QStringLiteral("z%1").arg(i), periods.at(i).second);
    }
    b.expression = QStringLiteral("case ") + whens.join(QLatin1Char(' ')) + QStringLiteral(" end");
    const QString last = QStringLiteral(":z%1").arg(periods.size() - 1);
    b.within = withEarlier ? QStringLiteral("%1<=%2").arg(column, last)
                           : QStringLiteral("%1>=:a0 and %1<=%2").arg(column, last);
    return b;
}

} // namespace periods
