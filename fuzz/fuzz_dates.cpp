// Dates as typed: whatever is read must be a real day written back the same way.
#include "core/Dates.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QDate d = dates::fromText(text);
    if (d.isValid()) {
        const QString written = dates::toText(d);
        if (dates::fromText(written) != d) std::abort();
        if (written.size() != 10) std::abort();
        const int age = dates::monthAge(d, QDate(2024, 5, 17));
        if (age < 0) std::abort();
    }
    return 0;
}
