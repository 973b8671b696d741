#pragma once

#include "data/Records.h"

#include <QDate>

class DMForm;
class Dataset;

// One child of the children register.
struct Child {
    QString number, name, sex, nationality, address, homePhone;
    QDate birth, entry;
    qint64 monthAge = 0;
    QString fatherName, fatherWork, motherName, motherWork, fatherPhone, motherPhone, className, introducer,
        comment, feeStandard, remark, photo;

    static Child fromRow(const Dataset& row);
};

// The nationalities offered for a child, in the order operators know them (the last is
// "其它民族").
QStringList nationalities();

namespace children {

// The name is required.
Check check(const Child& r);
// Writes the child with its month age as of today: a new row when key is 0. Returns the key.
qint64 store(DMForm& dm, Child r, const QDate& today, qint64 key);

} // namespace children
