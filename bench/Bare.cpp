#include "Bare.h"

#include "data/DbError.h"

#include <sqlcipher/sqlite3.h>

namespace bench::bare {

namespace {
[[noreturn]] void fail(sqlite3* db) {
    throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
}
} // namespace

Table select(sqlite3* db, const QString& sql) {
    const QByteArray s = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, s.constData(), int(s.size()), &st, nullptr) != SQLITE_OK) fail(db);
    Table t;
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i)
        t.columns << QString::fromUtf8(sqlite3_column_name(st, i));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QList<QVariant> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                row << QVariant(qlonglong(sqlite3_column_int64(st, i)));
                break;
            case SQLITE_FLOAT:
                row << QVariant(sqlite3_column_double(st, i));
                break;
            case SQLITE_NULL:
                row << QVariant();
                break;
            case SQLITE_BLOB:
                row << QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                           sqlite3_column_bytes(st, i)));
                break;
            default:
                row << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                  sqlite3_column_bytes(st, i)));
            }
        }
        t.rows << std::move(row);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) fail(db);
    return t;
}

void exec(sqlite3* db, const QString& sql) {
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(db);
}

} // namespace bench::bare
