#pragma once

#include "data/Records.h"

#include <QDate>
#include <QString>

class DMForm;
class Dataset;

// One physical examination of a child: who (class, number, name and birth date copied at the time),
// when, the measurements and findings as typed, the overall assessment and a remark.
struct Examination {
    QString className, number, name;
    QDate birth, examined;
    QString height, weight, leftEye, rightEye, teeth, decayed;
    QString hearing, heart, abdomen, liver, haemoglobin, lungs, chestXray, lymphNodes, tonsils;
    QString assessment, remark;

    static Examination fromRow(const Dataset& row);
};

namespace examinations {

// A child must have been picked from the tree.
Check check(const Examination& r);
// Inserts the examination, texts trimmed, a blank date as no date. Returns its key. Throws DbError.
qint64 store(DMForm& dm, const Examination& r);

} // namespace examinations
