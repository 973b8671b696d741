#include "data/Filter.h"

#include "core/Dates.h"
#include "core/Money.h"

#include <QDate>

Filter& Filter::add(const QString& column, Condition::Op op, const QVariant& value) {
    conditions_.append(Condition{column, op, value});
    return *this;
}

Filter& Filter::addDateRange(const QString& column, const QDate& from, const QDate& to) {
    add(column, Condition::Op::Ge, from);
    return add(column, Condition::Op::Le, to);
}

namespace {

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

QDate asDate(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    return dates::fromText(v.toString());
}

QString literal(const QVariant& v) {
    if (v.typeId() == qMetaTypeId<Money>()) return v.value<Money>().toString();
    if (isNumber(v)) return v.toString();
    QString s = v.typeId() == QMetaType::QDate ? dates::toText(v.toDate()) : v.toString();
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

} // namespace

int compareValues(const QVariant& a, const QVariant& b) {
    const int money = qMetaTypeId<Money>();
    if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate) {
        const QDate x = asDate(a), y = asDate(b);
        if (!x.isValid() || !y.isValid()) return QString::compare(a.toString(), b.toString());
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == money || b.typeId() == money) {
        auto cents = [money](const QVariant& v) -> qint64 {
            if (v.typeId() == money) return v.value<Money>().cents();
            if (isNumber(v)) return qRound64(v.toDouble() * 100);
            const auto m = Money::parse(v.toString());
            return m ? m->cents() : 0;
        };
        const qint64 x = cents(a), y = cents(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isNumber(a) || isNumber(b)) {
        bool okA = true, okB = true;
        const double x = a.toDouble(&okA), y = b.toDouble(&okB);
        if (okA && okB) return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString());
}

namespace {

// One condition on a row's value; NULL never matches.
bool holds(Condition::Op op, const QVariant& v, const QVariant& value, const QString& text) {
    if (!v.isValid() || v.isNull()) return false;
    if (op == Condition::Op::Contains) {
        // Text is looked at where it is held, without a copy.
        if (v.typeId() == QMetaType::QString)
            return static_cast<const QString*>(v.constData())->contains(text);
        return v.toString().contains(text);
    }
    const int r = compareValues(v, value);
    switch (op) {
    case Condition::Op::Eq:
        return r == 0;
    case Condition::Op::Ge:
        return r >= 0;
    case Condition::Op::Le:
        return r <= 0;
    case Condition::Op::Gt:
        return r > 0;
    case Condition::Op::Lt:
        return r < 0;
    case Condition::Op::Contains:
        break;
    }
    return false;
}

} // namespace

bool Filter::matches(const std::function<QVariant(const QString&)>& valueOf) const {
    for (const Condition& c : conditions_)
        if (!holds(c.op, valueOf(c.column), c.value, c.value.toString())) return false;
    return true;
}

BoundFilter::BoundFilter(const Filter& filter, const std::function<int(const QString&)>& columnIndex) {
    for (const Condition& c : filter.conditions()) {
        const int i = columnIndex(c.column);
        if (i < 0) never_ = true;
        tests_.append({i, c.op, c.value, c.value.toString()});
    }
}

bool BoundFilter::matches(const QVector<QVariant>& row) const {
    if (never_) return false;
    for (const Test& t : tests_)
        if (t.column >= row.size() || !holds(t.op, row.at(t.column), t.value, t.text)) return false;
    return true;
}

QString Filter::text() const {
    QStringList parts;
    for (const Condition& c : conditions_) {
        const QString col = QLatin1Char('[') + c.column + QLatin1Char(']');
        switch (c.op) {
        case Condition::Op::Eq:
            parts << col + QLatin1Char('=') + literal(c.value);
            break;
        case Condition::Op::Ge:
            parts << col + QLatin1String(">=") + literal(c.value);
            break;
        case Condition::Op::Le:
            parts << col + QLatin1String("<=") + literal(c.value);
            break;
        case Condition::Op::Gt:
            parts << col + QLatin1String(">") + literal(c.value);
            break;
        case Condition::Op::Lt:
            parts << col + QLatin1String("<") + literal(c.value);
            break;
        case Condition::Op::Contains: {
            QString s = c.value.toString();
            s.replace(QLatin1Char('\''), QLatin1String("''"));
            parts << col + QLatin1String(" like '*") + s + QLatin1String("*'");
            break;
        }
        }
    }
    return parts.join(QLatin1String(" and "));
}

bool Filter::operator==(const Filter& o) const {
    if (conditions_.size() != o.conditions_.size()) return false;
    for (qsizetype i = 0; i < conditions_.size(); ++i) {
        const Condition &a = conditions_[i], &b = o.conditions_[i];
        if (a.column != b.column || a.op != b.op || a.value != b.value) return false;
    }
    return true;
}
