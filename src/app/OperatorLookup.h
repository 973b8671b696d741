#pragma once

#include <QString>
#include <optional>

class DMForm;

// The stored password hash of an operator, looked up through ADOQ_change; nullopt when no such
// operator exists. Throws DbError.
std::optional<QString> storedPasswordOf(DMForm& dm, const QString& operatorName);
