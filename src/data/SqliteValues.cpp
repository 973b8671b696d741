// The file engine's values in and out of its statements: parameters bound, columns read as
// QVariant or straight into a list's store.
#include "data/RowStore.h"
#include "data/Sqlite.h"

#include "core/Dates.h"
#include "core/Money.h"

#include <QDate>
#include <cmath>

namespace sqlite {

QString columnText(sqlite3_stmt* st, int i) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                             sqlite3_column_bytes(st, i));
}

void bindValue(sqlite3_stmt* st, int idx, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, idx);
        return;
    }
    const int type = v.typeId();
    if (type == qMetaTypeId<Money>()) {
        sqlite3_bind_int64(st, idx, v.value<Money>().cents());
        return;
    }
    switch (type) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, idx, v.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        sqlite3_bind_int64(st, idx, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, idx, v.toDouble());
        break;
    case QMetaType::QDate: {
        const QByteArray t = dates::toText(v.toDate()).toUtf8();
        if (t.isEmpty())
            sqlite3_bind_null(st, idx);
        else
            sqlite3_bind_text(st, idx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, idx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

QVariant readValue(sqlite3_stmt* st, int i, FieldType type) {
    const int storage = sqlite3_column_type(st, i);
    if (storage == SQLITE_NULL) return {};
    switch (type) {
    case FieldType::Money:
        if (storage == SQLITE_TEXT) {
            const auto m = Money::parse(columnText(st, i));
            return m ? QVariant::fromValue(*m) : QVariant();
        }
        if (storage == SQLITE_FLOAT) // total() and the like
            return QVariant::fromValue(Money::fromCents(qint64(std::llround(sqlite3_column_double(st, i)))));
        return QVariant::fromValue(Money::fromCents(sqlite3_column_int64(st, i)));
    case FieldType::Date: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const int n = sqlite3_column_bytes(st, i);
        QDate d = valueedge::storedDate(text, n);
        if (!d.isValid()) d = dates::fromText(QString::fromUtf8(text, n));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Boolean:
        return QVariant(sqlite3_column_int64(st, i) != 0);
    case FieldType::Integer:
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case FieldType::Real:
        return QVariant(sqlite3_column_double(st, i));
    case FieldType::Text:
        return QVariant(columnText(st, i));
    case FieldType::Unknown:
        break;
    }
    switch (storage) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i)));
    default:
        return QVariant(columnText(st, i));
    }
}

// readValue() into the store: the engine's own bytes and numbers, two or three calls a value.
void readStored(sqlite3_stmt* st, RowStore& rows, int row, int column, int i) {
    const FieldType type = rows.type(column);
    if (type == FieldType::Text) {
        // A text column reads as text whatever is stored; no pointer is NULL (or no memory).
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        if (text)
            rows.setText(row, column, text, sqlite3_column_bytes(st, i));
        else if (sqlite3_column_type(st, i) != SQLITE_NULL)
            rows.setValue(row, column, readValue(st, i, type));
        return;
    }
    const int storage = sqlite3_column_type(st, i);
    if (storage == SQLITE_NULL) return;
    switch (type) {
    case FieldType::Money:
        if (storage == SQLITE_INTEGER) {
            rows.setNumber(row, column, sqlite3_column_int64(st, i));
            return;
        }
        break;
    case FieldType::Date: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const QDate d = valueedge::storedDate(text, sqlite3_column_bytes(st, i));
        if (d.isValid()) {
            rows.setNumber(row, column, d.toJulianDay());
            return;
        }
        break;
    }
    case FieldType::Boolean:
        rows.setNumber(row, column, sqlite3_column_int64(st, i) != 0);
        return;
    case FieldType::Integer:
        rows.setNumber(row, column, sqlite3_column_int64(st, i));
        return;
    case FieldType::Real:
        rows.setReal(row, column, sqlite3_column_double(st, i));
        return;
    default:
        break;
    }
    rows.setValue(row, column, readValue(st, i, type));
}

} // namespace sqlite
