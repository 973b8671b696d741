#pragma once

#include "core/Money.h"
#include "data/BookItems.h"
#include "data/Dataset.h"
#include "data/Records.h"

#include <QDate>
#include <initializer_list>
#include <variant>

// How a record type maps to its table: each member with its column and statement parameter, in
// table order. Reading a row, the values to write and the store function follow from it, so a
// register or book writes only its struct and this table, and names each column once.
template <class T> class RecordLayout {
public:
    // A text kept exactly as given (a file path), not trimmed.
    struct Verbatim {
        QString T::*member;
    };
    // The amounts of a list of items (the ten fee items, the pay items): one column and parameter
    // per item, the item's own, in the list's order.
    struct Items {
        QList<Money> T::*member;
        const QList<BookItem>* items;
    };
    struct Field {
        const char* column;
        const char* param;
        std::variant<QString T::*, QDate T::*, Money T::*, qint64 T::*, Verbatim, Items> member;
    };
    // The field of a list of items, placed among the others.
    static Field items(QList<Money> T::*member, const QList<BookItem>& list) {
        return {nullptr, nullptr, Items{member, &list}};
    }
    static Field verbatim(const char* column, const char* param, QString T::*member) {
        return {column, param, Verbatim{member}};
    }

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
                    using M = decltype(member);
                    if constexpr (std::is_same_v<M, Items>) {
                        QList<Money>& list = r.*member.member;
                        list.clear();
                        for (const BookItem& item : *member.items)
                            list << row.field(item.column).template value<Money>();
                    } else if constexpr (std::is_same_v<M, Verbatim>) {
                        r.*member.member = row.text(column);
                    } else {
                        using V = std::remove_reference_t<decltype(r.*member)>;
                        if constexpr (std::is_same_v<V, QString>)
                            r.*member = row.text(column);
                        else if constexpr (std::is_same_v<V, QDate>)
                            r.*member = row.field(column).toDate();
                        else if constexpr (std::is_same_v<V, Money>)
                            r.*member = row.field(column).template value<Money>();
                        else
                            r.*member = row.field(column).toLongLong();
                    }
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
                    using M = decltype(member);
                    if constexpr (std::is_same_v<M, Items>) {
                        const QList<Money>& list = r.*member.member;
                        for (qsizetype i = 0; i < member.items->size(); ++i)
                            p.insert(member.items->at(i).param, QVariant::fromValue(list.value(i)));
                    } else if constexpr (std::is_same_v<M, Verbatim>) {
                        p.insert(QString::fromUtf8(f.param), r.*member.member);
                    } else {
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
                    }
                },
                f.member);
        }
        return p;
    }

    // Writes the record through the store path: a new row when key is 0. Returns the key.
    qint64 store(DMForm& dm, const T& r, qint64 key) const { return storeRecord(dm, table_, params(r), key); }

private:
    static QList<RecordTable::Column> columns(std::initializer_list<Field> fields) {
        QList<RecordTable::Column> out;
        for (const Field& f : fields) {
            if (const Items* list = std::get_if<Items>(&f.member)) {
                for (const BookItem& item : *list->items)
                    out.append({item.column, item.param});
                continue;
            }
            out.append({QString::fromUtf8(f.column), QString::fromUtf8(f.param)});
        }
        return out;
    }
    QList<Field> fields_;
    RecordTable table_;
};
