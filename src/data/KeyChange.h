#pragma once

#include <QString>

class Settings;

// Changing an installation's database key: the standard key is public, so an office gives its
// data file a key of its own.
namespace keychange {

// Whether a key can be written to the settings file and read back exactly; empty when it can.
QString keyProblem(const QString& key);

// Encrypts the data file with newKey and writes it to the settings file. A copy of the file, as
// it was, is kept beside it ("….before-key-change") until the file opens with the new key, passes
// the quick check and the settings file holds the new key; on any failure the file and the
// setting are put back as they were. Empty on success, else the reason.
QString changeKey(const QString& dataFile, Settings& settings, const QString& newKey);

} // namespace keychange
