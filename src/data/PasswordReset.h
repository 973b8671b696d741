#pragma once

#include <QString>

// A forgotten operator password is set anew from the command line (tazuvell-newdb
// --reset-password), by whoever holds the installation's folder and its database key: the
// operator keeps its rights, only the password changes.
struct DataSource;

namespace passwordreset {

// Who signs the log's row of a reset: whoever sat at the terminal, not an operator of the system.
QString terminalOperator();

// Empty when name is an operator of the data file; otherwise why not (no such operator, or the
// file does not open with the key).
QString checkOperator(const QString& dataFile, const QString& key, const QString& name);

// Stores newPassword (trimmed, as the password change does; it must not be empty) as name's
// password, hashed as the sign-in reads it, with its row in the operations log (signed by
// terminalOperator(), the password never written). Empty on success, else the reason; nothing
// changes then.
QString reset(const QString& dataFile, const QString& key, const QString& name, const QString& newPassword);

// The same for the data file or the server database a source names.
QString checkOperator(const DataSource& source, const QString& name);
QString reset(const DataSource& source, const QString& name, const QString& newPassword);

} // namespace passwordreset
