#pragma once

#include <QString>

struct AppContext;

// The operations log's row of a maintenance function that works on the file as a whole (backup,
// restore, compaction): written once the work is done, in the database as it then is. The work
// stands whether or not its row can be written; a row that cannot is told, never hidden.
namespace maintenancelog {

// Appends the row signed by the session's operator; on a refusal warns (when tell is set) that
// the work is done but not in the log. True when the row is written.
bool record(AppContext& ctx, const QString& function, const QString& action, const QString& content,
            bool tell = true);

} // namespace maintenancelog
