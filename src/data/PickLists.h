#pragma once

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

} // namespace picklists
