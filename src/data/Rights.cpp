#include "data/Rights.h"

#include "data/DMForm.h"
#include "data/Records.h"
#include "data/Schema.h"

namespace rights {

bool allows(DMForm& dm, const QString& operatorName, const QString& functionName) {
    if (operatorName == schema::superUserName()) return true;
    const auto row = firstRow(
        dm.ADOQ_findgzqx, {{QStringLiteral("czry"), operatorName}, {QStringLiteral("gnmc"), functionName}});
    if (!row) return false;
    const QVariant right = row->value(QStringLiteral("操作权限"));
    return !right.isNull() && right.toBool();
}

} // namespace rights
