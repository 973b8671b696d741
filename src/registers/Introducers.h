#pragma once

#include "data/Records.h"

class DMForm;
class Dataset;

// One introducer: a person who brought children and is paid a commission for them.
struct Introducer {
    QString name, sex, phone, address, remark;

    static Introducer fromRow(const Dataset& row);
};

namespace introducers {

// The name is required.
Check check(const Introducer& r);
// Writes the introducer, texts trimmed: a new row when key is 0. Returns the key. Throws DbError.
qint64 store(DMForm& dm, const Introducer& r, qint64 key);

} // namespace introducers
