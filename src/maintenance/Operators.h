#pragma once

#include "data/Records.h"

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

// A refused new operator: the message and the column whose box takes the focus ("操作人员" or
// "操作密码"), and which boxes are emptied.
struct NewOperatorCheck {
    Check refusal;
    bool clearAll = false;
    bool clearPasswords = false;
};

// The checks in their order: name, password, a name already used (the super user's too), the
// repeated password. Names and passwords count without surrounding spaces. Throws DbError.
NewOperatorCheck check(DMForm& dm, const NewOperator& op);

// Writes the operator (its password hashed) and one row of rights per function of the
// catalogue, every right withdrawn, in one transaction with its row in the operations log.
// Throws DbError.
void create(DMForm& dm, const NewOperator& op);

// Deletes the current operator of ADODS_gzry with all its rights, in one transaction with its row
// in the operations log (naming the rights it had); the list's cursor moves to the next operator.
// Throws DbError.
void removeCurrent(DMForm& dm);

// Writes the ticks changed in ADOQ_czqx (the rights of one operator) with a row in the operations
// log naming the rights granted and withdrawn, in one transaction; nothing when no tick changed.
// Throws DbError.
void saveRights(DMForm& dm);

// The refusal shown when the operator signed in tries to delete himself or herself: the run
// would go on under a name that no longer exists and could not sign in again.
QString selfDeletionRefusal();

} // namespace operators
