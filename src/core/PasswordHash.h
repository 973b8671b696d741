#pragma once

#include <QString>

// Operator passwords: Argon2id with a random salt; salt, limits and hash in one text.
namespace password {

QString hash(const QString& plain);
// The typed text is compared exactly as typed; a stored value that is no hash never verifies.
bool verify(const QString& typed, const QString& stored);

} // namespace password
