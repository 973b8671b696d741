#pragma once

#include "core/Money.h"
#include "data/Dataset.h"
#include "data/Records.h"

#include <QDate>
#include <initializer_list>
#include <variant>

// How a record type maps to its table: each member with its column and statement parameter, in
// table order. Reading a row, the values to write and the store function follow from it, so a
// register or book writes only its struct and this table.
template <class T> class RecordLayout {
public:
    struct Field {
        const char* column;
        const char* param;
        std::variant<QString T::*, QDate T::*, Money T::*, qint64 T::*> member;
    };

    RecordLayout(const char* table, std::initializer_list<Field> fields)
        : fields_(fields), table_(QString::fromUtf8(table), columns(fields)) {}

    const RecordTable& table() const { return table_; }

    // A record from a dataset's current row (NULL gives an empty text, no date, 0.00).
    T fromRow(const Dataset& row) const {
        T r{};
        for (const Field& f : fields_) {
            const QString column = QString::fromUtf8(f.column);
            std::visit(
                [&](auto member) {
                    using V = std::remove_reference_t<decltype(r.*member)>;
                    if constexpr (std::is_same_v<V, QString>)
                        r.*member = row.text(column);
                    else if constexpr (std::is_same_v<V, QDate>)
                        r.*member = row.field(column).toDate();
                    else if constexpr (std::is_same_v<V, Money>)
                        r.*member = row.field(column).template value<Money>();
                    else
                        r.*member = row.field(column).toLongLong();
                },
                f.member);
        }
        return r;
    }

    // The values to bind, by parameter: texts trimmed, a date NULL when there is none, amounts exact.
    QVariantMap params(const T& r) const {
        QVariantMap p;
        for (const Field& f : fields_) {
            std::visit(
                [&](auto member) {
                    using V = std::remove_cvref_t<decltype(r.*member)>;
                    QVariant v;
                    if constexpr (std::is_same_v<V, QString>)
                        v = (r.*member).trimmed();
                    else if constexpr (std::is_same_v<V, QDate>)
                        v = (r.*member).isValid() ? QVariant(r.*member) : QVariant();
                    else if constexpr (std::is_same_v<V, Money>)
                        v = QVariant::fromValue(r.*member);
                    else
                        v = QVariant(qlonglong(r.*member));
                    p.insert(QString::fromUtf8(f.param), v);
                },
                f.member);
        }
        return p;
    }

    // Writes the record through ADOQ_change: a new row when key is 0. Returns the key.
    qint64 store(DMForm& dm, const T& r, qint64 key) const { return storeRecord(dm, table_, params(r), key); }

private:
    static QList<RecordTable::Column> columns(std::initializer_list<Field> fields) {
        QList<RecordTable::Column> out;
        for (const Field& f : fields)
            out.append({QString::fromUtf8(f.column), QString::fromUtf8(f.param)});
        return out;
    }
    QList<Field> fields_;
    RecordTable table_;
};
