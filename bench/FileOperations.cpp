// The data file as a whole: the damage check that runs beside the sign-in window.
#include "Harness.h"

#include "data/Database.h"
#include "data/DbError.h"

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
            sqlite3* db = env.bare();
            return Case{.run =
                            [db] {
                                sqlite3_stmt* st = nullptr;
                                sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &st, nullptr);
                                while (sqlite3_step(st) == SQLITE_ROW) {
                                }
                                sqlite3_finalize(st);
                            },
                        .rows = QFileInfo(env.dataFile()).size() / 1024};
        },
}};

} // namespace
} // namespace bench
