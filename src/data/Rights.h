#pragma once

#include <QString>

class DMForm;

// Who may use a function that carries a right.
namespace rights {

// The super user always; any other operator only when its first row of [工作人员操作权限] for the
// function says yes (no row, NULL or no refuse). Nothing is read for the super user. Throws
// DbError.
bool allows(DMForm& dm, const QString& operatorName, const QString& functionName);

} // namespace rights
