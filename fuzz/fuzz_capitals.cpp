// The amount in capitals for any amount and any decimal text: never a crash, and for type 0 a
// text for every exact amount, with "负" exactly for the negative ones.
#include "core/AmountInCapitals.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 9) {
        int64_t cents = 0;
        std::memcpy(&cents, data, sizeof cents);
        cents %= 100000000000000LL; // up to a hundred billion yuan
        const AmountInCapitalsResult r = AmountInCapitals(0, Money::fromCents(cents));
        if (!r.ok() || r.text.isEmpty()) std::abort();
        if (r.text.startsWith(QStringLiteral("负")) != (cents < 0)) std::abort();
        const int type = data[8] % 3;
        AmountInCapitals(type, double(cents) / 100.0);
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    amountInCapitalsFromText(0, text);
    amountInCapitalsFromText(1, text);
    return 0;
}
