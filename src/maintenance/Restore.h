#pragma once

#include "core/Progress.h"

#include <QString>

struct AppContext;

namespace restore {

// Puts the backup file source in the place of the data file. The file is first copied beside
// the data file and checked there on its own (the database key, integrity, our application id,
// every table); a file that fails is refused and the data file stays exactly as it was, the
// connection open. A sound copy replaces the data file in one rename, the previous data file
// kept beside it until the next restore, and the connection is opened again on it.
// Empty on success, otherwise the reason. The progress may stop it until the copy has been
// checked (Cancelled: the copy removed, nothing else changed); the swap is never cut short.
QString fromFile(AppContext& ctx, const QString& source, Progress& progress = Progress::none());

} // namespace restore
