#include "data/Filter.h"

#include "core/Dates.h"
#include "core/Money.h"
#include "data/RowStore.h"

#include <QDate>
#include <string_view>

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

namespace {

// A value compared with an amount, in cents.
qint64 centsOf(const QVariant& v) {
    if (v.typeId() == qMetaTypeId<Money>()) return v.value<Money>().cents();
    if (isNumber(v)) return qRound64(v.toDouble() * 100);
    const auto m = Money::parse(v.toString());
    return m ? m->cents() : 0;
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
        const qint64 x = centsOf(a), y = centsOf(b);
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

BoundFilter::BoundFilter(const Filter& filter, const std::function<int(const QString&)>& columnIndex,
                         const std::function<FieldType(int)>& columnType) {
    for (const Condition& c : filter.conditions()) {
        const int i = columnIndex(c.column);
        if (i < 0) never_ = true;
        Test t;
        t.column = i;
        t.op = c.op;
        t.value = c.value;
        t.text = c.value.toString();
        tests_.append(t);
        if (i < 0 || c.value.isNull()) continue;
        // Each way gives what holds() gives on the QVariant: compareValues() decides a date first,
        // then money, then numbers; equal texts are equal bytes (their order is the QString's), and
        // text as UTF-8 finds the same texts unless it holds what the conversion replaces (a lone
        // surrogate) or what stands for a replaced byte.
        Test& b = tests_.last();
        const int type = c.value.typeId();
        const bool plain = t.text.isValidUtf16() && !t.text.contains(QChar::ReplacementCharacter);
        switch (columnType(i)) {
        case FieldType::Text:
            if (!plain) break;
            if (c.op == Condition::Op::Contains)
                b.way = Test::Way::Contains;
            else if (c.op == Condition::Op::Eq && type == QMetaType::QString)
                b.way = Test::Way::TextEqual;
            b.utf8 = t.text.toUtf8();
            break;
        case FieldType::Date:
            if (const QDate d = asDate(c.value); d.isValid() && c.op != Condition::Op::Contains) {
                b.way = Test::Way::Day;
                b.whole = d.toJulianDay();
            }
            break;
        case FieldType::Money:
            if (type != QMetaType::QDate && c.op != Condition::Op::Contains) {
                b.way = Test::Way::Cents;
                b.whole = centsOf(c.value);
            }
            break;
        case FieldType::Integer:
        case FieldType::Boolean: {
            if (type == QMetaType::QDate || type == qMetaTypeId<Money>() || c.op == Condition::Op::Contains)
                break;
            bool ok = false;
            b.number = c.value.toDouble(&ok);
            if (ok) b.way = Test::Way::Number;
            break;
        }
        default:
            break;
        }
    }
}

namespace {

template <class T> bool ordered(Condition::Op op, T x, T y) {
    switch (op) {
    case Condition::Op::Eq:
        return x == y;
    case Condition::Op::Ge:
        return x >= y;
    case Condition::Op::Le:
        return x <= y;
    case Condition::Op::Gt:
        return x > y;
    case Condition::Op::Lt:
        return x < y;
    case Condition::Op::Contains:
        break;
    }
    return false;
}

} // namespace

bool BoundFilter::decide(const Test& t, const RowStore& rows, int row) {
    if (t.way == Test::Way::Variant) return holds(t.op, rows.value(row, t.column), t.value, t.text);
    // NULL never matches.
    if (rows.isNull(row, t.column)) return false;
    switch (t.way) {
    case Test::Way::Contains: {
        const QByteArrayView cell = rows.utf8(row, t.column);
        return std::string_view(cell.data(), size_t(cell.size()))
                   .find(std::string_view(t.utf8.constData(), size_t(t.utf8.size()))) !=
               std::string_view::npos;
    }
    case Test::Way::TextEqual:
        return rows.utf8(row, t.column) == QByteArrayView(t.utf8);
    case Test::Way::Day:
    case Test::Way::Cents:
        return ordered(t.op, rows.number(row, t.column), t.whole);
    case Test::Way::Number:
        return ordered(t.op, double(rows.number(row, t.column)), t.number);
    case Test::Way::Variant:
        break;
    }
    return false;
}

bool BoundFilter::matches(const RowStore& rows, int row) const {
    if (never_) return false;
    for (const Test& t : tests_)
        if (t.column >= rows.columnCount() || !decide(t, rows, row)) return false;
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
