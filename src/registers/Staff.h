#pragma once

#include "data/Records.h"

#include <QDate>

class DMForm;
class Dataset;

// One staff member of the staff register.
struct StaffMember {
    QString number, name, sex, nationality;
    QDate birth;
    QString nativePlace, political, education, idNumber, address, homePhone, mobile, email, department, post,
        title, salaryStandard;
    QDate joined;
    QString certificate, resume, papers;

    static StaffMember fromRow(const Dataset& row);
};

namespace staff {

// The name and the department are required, in that order.
Check check(const StaffMember& r);
qint64 store(DMForm& dm, const StaffMember& r, qint64 key);

} // namespace staff
