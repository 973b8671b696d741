#pragma once

#include "core/Progress.h"

#include <QDate>
#include <QFileInfo>
#include <QString>

struct AppContext;
struct DataSource;

// Copies of the data file: the manual backup into a chosen folder, the dated automatic backup
// when the program ends, with its retention, and the note of a failed automatic backup.
namespace backup {

// "tazuve.ktb" in folder (as typed): always this name, so a second backup replaces the first.
QString manualTarget(const QString& folder);
// "tazuve" + yymmdd + ".ktb": one file per day.
QString automaticName(const QDate& day);

// Writes the manual backup; empty on success, otherwise the reason. A folder that does not exist
// is made (one level), owner-only. Stopped by the progress (Cancelled), it leaves no file and an
// earlier backup of the folder as it was.
QString makeManual(AppContext& ctx, const QString& folder, Progress& progress = Progress::none());
// The operations log's row of a manual backup into folder, once its copy has been read back whole.
void logManual(AppContext& ctx, const QString& folder);

// Checks a copy on its own, as its restore would read it: it opens with the source's key and every
// page passes the engine's quick check (a server's: its tool reads all of it). Empty when it does,
// else the reason.
QString checkCopy(const DataSource& source, const QString& path, Progress& progress = Progress::none());

// The calendar day (UTC) a backup file was created, as the file system records it; the day it
// was last written where the file system keeps no creation time.
QDate createdOn(const QFileInfo& file);
// A copy created before today − 15 days goes: on 20 March those of 4 March and before.
bool expired(const QDate& created, const QDate& today);
// Whether a file name is one automaticName gives (tazuveYYMMDD.ktb, exactly).
bool isAutomaticName(const QString& fileName);
// Deletes every expired automatic copy of folder (files named as automaticName names them) but
// keep, the copy just made; anything else stays, and so do files it cannot delete, silently.
void applyRetention(const QString& folder, const QDate& today, const QString& keep = {});

// The automatic backup at the end of the run: the dated copy in the settings' folder (made when
// missing, one level) and its check, then the retention. Shows nothing; a failure is kept in the settings for
// the next sign-in. Returns the reason of a failure (empty on success).
QString makeAutomatic(AppContext& ctx, Progress& progress = Progress::none());

// At sign-in: tells a failed automatic backup once (folder and reason), then forgets it.
void tellFailure(AppContext& ctx);

} // namespace backup
