#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class DMForm;

// The names the entry windows and filter bars offer, read through ADODS_list in the order the
// database returns them. Throw DbError.
namespace picklists {

QStringList classes(DMForm& dm);
QStringList feeStandards(DMForm& dm);
QStringList salaryStandards(DMForm& dm);
QStringList introducers(DMForm& dm);
QStringList incomeItems(DMForm& dm);
// Every distinct department of the staff.
QStringList departments(DMForm& dm);

// A group and its members, for the pick trees.
using Group = std::pair<QString, QStringList>;
// Every class and, under it, the names of its children.
QList<Group> classesWithChildren(DMForm& dm);
// Every department and, under it, the names of its staff.
QList<Group> departmentsWithStaff(DMForm& dm);

// The two trees the desks pick a person from.
enum class Tree { ClassesWithChildren, DepartmentsWithStaff };
QList<Group> tree(DMForm& dm, Tree t);

// What the register holds for a member picked in a tree, by name (ADOQ_xsxh for a child,
// ADOQ_jsgh for a staff member): the first row of that name, so of two children of one name the
// first row's number is taken (the operator may correct it). found is false when no row bears
// the name; birth is a child's birth date (invalid when none, and always for staff).
struct Member {
    bool found = false;
    QString number;
    QDate birth;
};
Member lookUp(DMForm& dm, Tree t, const QString& name);

} // namespace picklists
