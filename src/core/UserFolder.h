#pragma once

#include <QString>

class QProcessEnvironment;

// The application folder of an installed program, one per user, in the user's home: by the XDG
// base-directory rules $XDG_DATA_HOME/tazuvell when that is an absolute path, else
// ~/.local/share/tazuvell. The installed program's own folder is not writable.
namespace userfolder {

QString location(const QProcessEnvironment& env);

// A first start: no database in the folder and nothing of one either (the data folder missing or
// empty). A folder that lost its database but kept other files under data/ is left for the program
// to report, so that a new, empty database never silently takes the place of a lost one.
bool isFirstStart(const QString& appFolder);

// Makes the folder and any missing parents with mode 0700 (the XDG rule for folders it creates);
// an existing folder is kept as it is. False, with the reason, when that fails.
bool makePrivate(const QString& folder, QString* error);

} // namespace userfolder
