#include "data/RowStore.h"

#include "core/Dates.h"
#include "core/Money.h"
#include "data/DbError.h"
#include "data/ValueText.h"

#include <QDate>
#include <bit>
#include <limits>

RowStore::RowStore(QVector<FieldType> types) {
    columns_.resize(size_t(types.size()));
    for (qsizetype c = 0; c < types.size(); ++c)
        columns_[size_t(c)].type = types[c];
}

void RowStore::reserve(int rows) {
    for (Column& col : columns_) {
        if (col.type == FieldType::Unknown)
            col.others.reserve(size_t(rows));
        else
            col.cells.reserve(size_t(rows));
    }
}

void RowStore::clear() {
    for (Column& col : columns_) {
        col.cells.clear();
        col.others.clear();
    }
    text_.clear();
    rows_ = 0;
}

int RowStore::appendRow() {
    for (Column& col : columns_) {
        if (col.type == FieldType::Unknown)
            col.others.emplace_back();
        else
            col.cells.emplace_back();
    }
    return rows_++;
}

void RowStore::removeRow(int row) {
    for (Column& col : columns_) {
        if (col.type == FieldType::Unknown)
            col.others.erase(col.others.begin() + row);
        else
            col.cells.erase(col.cells.begin() + row);
    }
    --rows_;
}

void RowStore::setRow(int row, const QVector<QVariant>& values) {
    for (int c = 0; c < columnCount(); ++c)
        setValue(row, c, values.value(c));
}

void RowStore::setNull(int row, int column) {
    Column& col = columns_[size_t(column)];
    if (col.type == FieldType::Unknown)
        col.others[size_t(row)] = QVariant();
    else
        col.cells[size_t(row)] = Cell{};
}

void RowStore::setNumber(int row, int column, std::int64_t n) {
    cell(row, column) = Cell{n, 0};
}

void RowStore::setReal(int row, int column, double d) {
    cell(row, column) = Cell{std::bit_cast<std::int64_t>(d), 0};
}

void RowStore::setText(int row, int column, const char* utf8, qsizetype bytes) {
    // Over 2 GiB in one value, or a list whose texts pass what the offsets hold, is no list an
    // office keeps: refused rather than cut.
    if (bytes > std::numeric_limits<std::int32_t>::max())
        throw DbError(QStringLiteral("一个值太长，不能读入列表。"));
    const std::int64_t at = std::int64_t(text_.size());
    text_.append(utf8, size_t(bytes));
    cell(row, column) = Cell{at, std::int32_t(bytes)};
}

void RowStore::setValue(int row, int column, const QVariant& v) {
    Column& col = columns_[size_t(column)];
    if (col.type == FieldType::Unknown) {
        col.others[size_t(row)] = v;
        return;
    }
    if (!v.isValid() || v.isNull()) {
        setNull(row, column);
        return;
    }
    switch (col.type) {
    case FieldType::Money:
        if (v.typeId() == qMetaTypeId<Money>())
            setNumber(row, column, v.value<Money>().cents());
        else if (const auto m = Money::parse(v.toString()))
            setNumber(row, column, m->cents());
        else
            setNull(row, column);
        return;
    case FieldType::Date: {
        const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : dates::fromText(v.toString());
        if (d.isValid())
            setNumber(row, column, d.toJulianDay());
        else
            setNull(row, column);
        return;
    }
    case FieldType::Boolean:
        setNumber(row, column, v.toBool() ? 1 : 0);
        return;
    case FieldType::Integer:
        setNumber(row, column, v.toLongLong());
        return;
    case FieldType::Real:
        setReal(row, column, v.toDouble());
        return;
    case FieldType::Text:
    case FieldType::Unknown: {
        const QByteArray t = v.toString().toUtf8();
        setText(row, column, t.constData(), t.size());
        return;
    }
    }
}

bool RowStore::isNull(int row, int column) const {
    const Column& col = columns_[size_t(column)];
    if (col.type == FieldType::Unknown) return col.others[size_t(row)].isNull();
    return col.cells[size_t(row)].bytes < 0;
}

QByteArrayView RowStore::utf8(int row, int column) const {
    const Cell& c = cell(row, column);
    if (c.bytes <= 0) return {};
    return QByteArrayView(text_.data() + c.number, c.bytes);
}

QVariant RowStore::value(int row, int column) const {
    const Column& col = columns_[size_t(column)];
    if (col.type == FieldType::Unknown) return col.others[size_t(row)];
    const Cell& c = col.cells[size_t(row)];
    if (c.bytes < 0) return {};
    switch (col.type) {
    case FieldType::Money:
        return QVariant::fromValue(Money::fromCents(c.number));
    case FieldType::Date:
        return QDate::fromJulianDay(c.number);
    case FieldType::Boolean:
        return c.number != 0;
    case FieldType::Integer:
        return qlonglong(c.number);
    case FieldType::Real:
        return std::bit_cast<double>(c.number);
    case FieldType::Text:
    case FieldType::Unknown:
        break;
    }
    return QString::fromUtf8(text_.data() + c.number, c.bytes);
}

QString RowStore::displayText(int row, int column) const {
    const Column& col = columns_[size_t(column)];
    if (col.type == FieldType::Unknown) return valueText(col.others[size_t(row)]);
    const Cell& c = col.cells[size_t(row)];
    if (c.bytes < 0) return {};
    switch (col.type) {
    case FieldType::Money:
        return Money::fromCents(c.number).toString();
    case FieldType::Date:
        return dates::toText(QDate::fromJulianDay(c.number));
    case FieldType::Boolean:
        return c.number != 0 ? QStringLiteral("是") : QStringLiteral("否");
    case FieldType::Integer:
        return QString::number(c.number);
    case FieldType::Real:
        return valueText(std::bit_cast<double>(c.number));
    case FieldType::Text:
    case FieldType::Unknown:
        break;
    }
    return QString::fromUtf8(text_.data() + c.number, c.bytes);
}
