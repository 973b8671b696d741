#include "app/OperatorLookup.h"

#include "data/DMForm.h"

std::optional<QString> storedPasswordOf(DMForm& dm, const QString& operatorName) {
    Dataset& q = dm.ADOQ_change;
    q.close();
    q.clearParams();
    q.setSql(QStringLiteral("select * from [操作人员] where [操作人员]=:czry"));
    q.setParam(QStringLiteral("czry"), operatorName);
    q.open();
    q.first();
    std::optional<QString> out;
    if (!q.eof()) out = q.text(QStringLiteral("操作密码"));
    q.close();
    return out;
}
