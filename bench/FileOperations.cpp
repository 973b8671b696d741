// The data file as a whole: the damage check that runs beside the sign-in window.
#include "Harness.h"

#include "data/Database.h"
#include "data/DbError.h"

#include <QFile>
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

namespace bench {
namespace {

const Registration check{{
    .name = QStringLiteral("damage check of the data file at start-up"),
    .timeTarget = 1.2,
    .note = QStringLiteral("runs beside the sign-in window; the file's size is in the rows column (KiB)"),
    .runs = 3,
    .program =
        [](Env& env) {
            const QString file = env.dataFile(), key = env.key();
            return Case{.run =
                            [file, key] {
                                const QString problem = Database::checkFile(file, key);
                                if (!problem.isEmpty()) throw DbError(problem);
                            },
                        .rows = QFileInfo(file).size() / 1024};
        },
    .bare =
        [](Env& env) {
            // As the start-up does it: the file opened read-only with its key, checked, closed.
            const QByteArray file = QFile::encodeName(env.dataFile());
            const QByteArray key = env.key().toUtf8();
            return Case{.run =
                            [file, key] {
                                sqlite3* db = nullptr;
                                if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
                                        SQLITE_OK ||
                                    sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK) {
                                    sqlite3_close_v2(db);
                                    throw DbError(QStringLiteral("open"));
                                }
                                sqlite3_stmt* st = nullptr;
                                sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &st, nullptr);
                                while (sqlite3_step(st) == SQLITE_ROW) {
                                }
                                sqlite3_finalize(st);
                                sqlite3_close_v2(db);
                            },
                        .rows = QFileInfo(env.dataFile()).size() / 1024};
        },
}};

} // namespace
} // namespace bench
