#include "data/ValueText.h"

#include "core/Dates.h"
#include "core/Money.h"

#include <QDate>
#include <QDateTime>

QString valueText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    const int type = v.typeId();
    if (type == qMetaTypeId<Money>()) return v.value<Money>().toString();
    switch (type) {
    case QMetaType::QDate:
        return dates::toText(v.toDate());
    case QMetaType::QDateTime:
        return dates::toText(v.toDateTime().date());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    case QMetaType::Double:
        // Fifteen digits: what a double holds exactly, without the binary tail of 0.1 + 0.2.
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}
