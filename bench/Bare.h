#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The bare way: what a careful program written by hand does with the engine's C API, and nothing of
// the program's. A row's values come out by their storage class into plain strings and integers
// (the text's bytes as the engine holds them), one cell after another in one array.
namespace bench::bare {

struct Cell {
    std::string text; // text and blob
    std::int64_t number = 0;
    double real = 0;
    int type = 5; // SQLITE_NULL; else SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT or SQLITE_BLOB
    bool isNull() const { return type == 5; }
};

struct Table {
    std::vector<std::string> columns;
    std::vector<Cell> cells; // row after row
    std::size_t rows() const { return columns.empty() ? 0 : cells.size() / columns.size(); }
    const Cell& at(std::size_t row, std::size_t column) const { return cells[row * columns.size() + column]; }
    // The column's place, or -1.
    int column(std::string_view name) const;
};

Table select(sqlite3* db, const QString& sql);
void exec(sqlite3* db, const QString& sql);
// The first column of the first row as a number (count(*) and the like).
std::int64_t scalar(sqlite3* db, const QString& sql);
// A compiled statement, for a caller that runs it again and again; the caller finalises it.
sqlite3_stmt* prepare(sqlite3* db, const QString& sql);
// One step of a kept statement, reset after it (its bindings stay).
void step(sqlite3_stmt* st);

} // namespace bench::bare
