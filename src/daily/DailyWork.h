#pragma once

#include "data/Records.h"

#include <QDate>
#include <QString>

class DMForm;
class Dataset;

// One task of the daily work calendar.
struct DailyWork {
    QDate day;
    QString subject, person, phone, plan;

    static DailyWork fromRow(const Dataset& row);
};

namespace dailywork {

// The subject is required, then a date.
Check check(const DailyWork& r);
// Writes the task, texts trimmed: a new row when key is 0. Returns the key. Throws DbError.
qint64 store(DMForm& dm, const DailyWork& r, qint64 key);

} // namespace dailywork
