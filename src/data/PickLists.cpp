#include "data/PickLists.h"

#include "core/Dates.h"
#include "data/DMForm.h"
#include "data/Records.h"

#include <QHash>

namespace picklists {

QStringList classes(DMForm& dm) {
    return dm.list(QStringLiteral("select [班级名称] from [班级]"));
}
QStringList feeStandards(DMForm& dm) {
    return dm.list(QStringLiteral("select [标准名称] from [收费标准]"));
}
QStringList salaryStandards(DMForm& dm) {
    return dm.list(QStringLiteral("select [标准名称] from [工资标准]"));
}
QStringList introducers(DMForm& dm) {
    return dm.list(QStringLiteral("select [姓名] from [介绍人]"));
}
QStringList incomeItems(DMForm& dm) {
    return dm.list(QStringLiteral("select [收支项目] from [收支项目]"));
}
QStringList departments(DMForm& dm) {
    return dm.list(QStringLiteral("select distinct [部门] from [教师档案]"));
}

namespace {

// Groups in their own order; members by one read of the member table in its natural order, so
// that each group lists its members as the database returns them.
QList<Group> grouped(DMForm& dm, const QStringList& groups, const QString& membersSql) {
    QList<Group> out;
    QHash<QString, qsizetype> at;
    for (const QString& g : groups) {
        if (!at.contains(g)) at.insert(g, out.size());
        out.append({g, {}});
    }
    const QueryResult r = dm.mainADOC.select(membersSql);
    for (const auto& row : r.rows) {
        const auto it = at.constFind(row.value(0).toString());
        if (it != at.constEnd()) out[*it].second << row.value(1).toString();
    }
    return out;
}

} // namespace

QList<Group> classesWithChildren(DMForm& dm) {
    return grouped(dm, classes(dm), QStringLiteral("select [班级名称],[姓名] from [学生档案]"));
}

QList<Group> departmentsWithStaff(DMForm& dm) {
    return grouped(dm, departments(dm), QStringLiteral("select [部门],[姓名] from [教师档案]"));
}

QList<Group> tree(DMForm& dm, Tree t) {
    return t == Tree::ClassesWithChildren ? classesWithChildren(dm) : departmentsWithStaff(dm);
}

Member lookUp(DMForm& dm, Tree t, const QString& name) {
    const bool child = t == Tree::ClassesWithChildren;
    const auto row = firstRow(child ? dm.ADOQ_xsxh : dm.ADOQ_jsgh, {{QStringLiteral("xm"), name}});
    Member m;
    if (!row) return m;
    m.found = true;
    m.number = row->value(child ? QStringLiteral("学号") : QStringLiteral("工号")).toString();
    if (child) {
        const QVariant born = row->value(QStringLiteral("出生年月"));
        m.birth = born.typeId() == QMetaType::QDate ? born.toDate() : dates::fromText(born.toString());
    }
    return m;
}

} // namespace picklists
