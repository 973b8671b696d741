/*
 * Runs SQL through the SQLite C API and turns engine errors into DbError. Statements that return
 * values are compiled by prepare; select then copies every row by storage class into one flat
 * array, while scalar keeps a single number. The error text is read from the connection, so it has
 * to be fetched before another call on that connection replaces it.
 */
#include "Bare.h"

#include "data/DbError.h"

#include <sqlcipher/sqlite3.h>

namespace bench::bare {

namespace {
[[noreturn]] void fail(sqlite3* db) {
    throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
}
} // namespace

sqlite3_stmt* prepare(sqlite3* db, const QString& sql) {
    const QByteArray s = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, s.constData(), int(s.size()), &st, nullptr) != SQLITE_OK) fail(db);
    return st;
}

void step(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    // Reset first, so the statement can run again even after a failure; rc keeps the step's own
    // result for the test.
    sqlite3_reset(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) fail(sqlite3_db_handle(st));
}

int Table::column(std::string_view name) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == name) return int(i);
    return -1;
}

Table select(sqlite3* db, const QString& sql) {
    sqlite3_stmt* st = prepare(db, sql);
    Table t;
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i)
        t.columns.emplace_back(sqlite3_column_name(st, i));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            // A null keeps the new cell's defaults.
            Cell& c = t.cells.emplace_back();
            c.type = sqlite3_column_type(st, i);
            switch (c.type) {
            case SQLITE_INTEGER:
                c.number = sqlite3_column_int64(st, i);
                break;
            case SQLITE_FLOAT:
                c.real = sqlite3_column_double(st, i);
                break;
            case SQLITE_TEXT:
                // The engine's buffer lasts only until the next step, so the bytes are copied, by
                // length.
                c.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                              std::size_t(sqlite3_column_bytes(st, i)));
                break;
            case SQLITE_BLOB:
                // An empty blob may come back as a null pointer, so it is not read.
                if (const int bytes = sqlite3_column_bytes(st, i); bytes > 0)
                    c.text.assign(static_cast<const char*>(sqlite3_column_blob(st, i)), std::size_t(bytes));
                break;
            default:
                break;
            }
        }
    }
    // Finalised before the check, so a failed read does not leak the statement.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) fail(db);
    return t;
}

void exec(sqlite3* db, const QString& sql) {
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(db);
}

std::int64_t scalar(sqlite3* db, const QString& sql) {
    sqlite3_stmt* st = prepare(db, sql);
    const int rc = sqlite3_step(st);
    // No row, or a null in it, gives 0.
    const std::int64_t v = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(db);
    return v;
}

} // namespace bench::bare
