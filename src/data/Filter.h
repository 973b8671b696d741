#pragma once

#include "data/Database.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <functional>

// A client-side filter: typed conditions joined by "and". Operator input is only ever a value here.
struct Condition {
    enum class Op { Eq, Ge, Le, Gt, Lt, Contains };
    QString column;
    Op op = Op::Eq;
    QVariant value;
};

class Filter {
public:
    Filter() = default;
    Filter(std::initializer_list<Condition> c) : conditions_(c) {}

    Filter& add(const QString& column, Condition::Op op, const QVariant& value);
    Filter& addEq(const QString& column, const QVariant& value) {
        return add(column, Condition::Op::Eq, value);
    }
    Filter& addContains(const QString& column, const QString& text) {
        return add(column, Condition::Op::Contains, text);
    }
    // [column]>='from' and [column]<='to'
    Filter& addDateRange(const QString& column, const QDate& from, const QDate& to);

    bool isEmpty() const { return conditions_.isEmpty(); }
    const QList<Condition>& conditions() const { return conditions_; }
    void clear() { conditions_.clear(); }

    // valueOf(column) gives the row's value; a column the row lacks or a NULL never matches.
    bool matches(const std::function<QVariant(const QString&)>& valueOf) const;

    // The written form: [日期]>='2024-05-01' and [日期]<='2024-05-17', [姓名] like '*明*'.
    QString text() const;

    bool operator==(const Filter& o) const;

private:
    QList<Condition> conditions_;
};

class RowStore;

// A filter bound to one row layout, for testing many rows: each condition's column is looked up once
// and its value prepared once.
class BoundFilter {
public:
    // columnIndex gives a column's place in the rows, or -1 when they lack it (then nothing matches);
    // columnType the type of a column by its place.
    BoundFilter(const Filter& filter, const std::function<int(const QString&)>& columnIndex,
                const std::function<FieldType(int)>& columnType);
    // Most conditions are decided on the stored form itself (a name's bytes, an amount's cents, a
    // date's day number) without a QVariant.
    bool matches(const RowStore& rows, int row) const;

private:
    struct Test {
        int column = -1;
        Condition::Op op = Condition::Op::Eq;
        QVariant value;
        QString text; // Contains
        // How the stored form decides it, when it can: a text's bytes, a date's day, an amount's
        // cents, a number; otherwise the QVariant does.
        enum class Way { Variant, Contains, TextEqual, Day, Cents, Number } way = Way::Variant;
        QByteArray utf8;
        std::int64_t whole = 0; // day or cents
        double number = 0;
    };
    static bool decide(const Test& t, const RowStore& rows, int row);
    QList<Test> tests_;
    bool never_ = false;
};

// Compares two field values by their kind (dates as days, money and numbers by amount, text exactly).
// Returns <0, 0, >0.
int compareValues(const QVariant& a, const QVariant& b);
