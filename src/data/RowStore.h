#pragma once

#include "data/Database.h"

#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <string>
#include <vector>

// Rows read from a statement, held compactly column by column: integers, amounts (cents), yes/no
// and dates (day numbers) as 64-bit numbers, texts as UTF-8 in one buffer the whole store shares.
// A list of fifty thousand children is then a few dozen blocks of memory instead of a million; a
// value becomes a QVariant only when it is asked for as one.
class RowStore {
public:
    explicit RowStore(QVector<FieldType> types = {});

    int rowCount() const { return rows_; }
    int columnCount() const { return int(columns_.size()); }
    FieldType type(int column) const { return columns_[size_t(column)].type; }
    void reserve(int rows);

    // No rows (the memory kept for the next ones).
    void clear();
    // A new row at the end, every value NULL; returns its index.
    int appendRow();
    void removeRow(int row);
    // The row's values in their typed form (as value() gives them), for a row written anew.
    void setRow(int row, const QVector<QVariant>& values);

    // Writing one value, in the column's own form.
    void setNull(int row, int column);
    // Integer, yes/no (0 or 1), money (cents), date (Julian day).
    void setNumber(int row, int column, std::int64_t n);
    void setReal(int row, int column, double d);
    // A text column's UTF-8 bytes.
    void setText(int row, int column, const char* utf8, qsizetype bytes);
    // Any value in the typed form of the column (Money, QDate, bool, qlonglong, double, QString).
    void setValue(int row, int column, const QVariant& v);

    bool isNull(int row, int column) const;
    // Integer, yes/no, money (cents) and date (Julian day) columns.
    std::int64_t number(int row, int column) const { return cell(row, column).number; }
    // A text column's bytes; empty for NULL.
    QByteArrayView utf8(int row, int column) const;
    // The typed value: Money, QDate, bool, qlonglong, double or QString; invalid for NULL.
    QVariant value(int row, int column) const;
    // The text an operator reads (money 0.00, dates yyyy-mm-dd, yes/no as 是/否), made from the
    // stored form without a QVariant.
    QString displayText(int row, int column) const;

private:
    // One value: its number, or where its text stands in the shared buffer.
    struct Cell {
        std::int64_t number = 0; // the number, the double's bits, or the text's offset
        std::int32_t bytes = -1; // -1: NULL; a text's length; 0 for a number
    };
    struct Column {
        FieldType type = FieldType::Unknown;
        std::vector<Cell> cells;
        std::vector<QVariant> others; // columns of no declared type: the value as read
    };
    const Cell& cell(int row, int column) const { return columns_[size_t(column)].cells[size_t(row)]; }
    Cell& cell(int row, int column) { return columns_[size_t(column)].cells[size_t(row)]; }

    std::vector<Column> columns_;
    std::string text_;
    int rows_ = 0;
};
