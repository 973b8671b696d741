#pragma once

#include <QString>

class DMForm;

// The one check of an operator's password: the sign-in, the re-login and the password change ask
// it alike.
namespace signin {

enum class Outcome {
    Passed,         // the password verifies
    NoSuchOperator, // no row of that name in [操作人员]
    WrongPassword,  // the password does not verify
};

// Verifies typed, exactly as typed (an empty text like any other), against the stored hash of the
// operator. Throws DbError.
Outcome check(DMForm& dm, const QString& operatorName, const QString& typed);

// Whether an operator of that name exists. Throws DbError.
bool exists(DMForm& dm, const QString& operatorName);

} // namespace signin
