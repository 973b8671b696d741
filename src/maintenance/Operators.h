#pragma once

#include <QString>
#include <optional>

class DMForm;

// The operators and their rights, as the permission window keeps them.
namespace operators {

// What the new operator window was given (as typed).
struct NewOperator {
    QString name;
    QString password;
    QString repeat;
};

// A refused new operator: the message, the box that takes the focus, and what is emptied.
struct Refusal {
    enum class Focus { Name, Password };
    QString message;
    Focus focus = Focus::Name;
    bool clearAll = false;
    bool clearPasswords = false;
};

// The checks in their order: name, password, a name already used (the super user's too), the
// repeated password. Names and passwords count without surrounding spaces. Throws DbError.
std::optional<Refusal> check(DMForm& dm, const NewOperator& op);

// Writes the operator (its password hashed) and one row of rights per function of the
// catalogue, every right withdrawn, in one transaction. Throws DbError.
void create(DMForm& dm, const NewOperator& op);

// Deletes the current operator of ADODS_gzry with all its rights, in one transaction; the list's
// cursor moves to the next operator. Throws DbError.
void removeCurrent(DMForm& dm);

// The refusal shown when the operator signed in tries to delete himself or herself: the run
// would go on under a name that no longer exists and could not sign in again.
QString selfDeletionRefusal();

} // namespace operators
