// Amounts as typed: what parses prints back to an amount that parses to the same cents.
#include "core/Money.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto m = Money::parse(text);
    if (!m) return 0;
    const auto again = Money::parse(m->toString());
    if (!again || again->cents() != m->cents()) std::abort();
    const Money sum = *m + *m - *m;
    if (sum != *m) std::abort();
    return 0;
}
