// The client filter with operator text as values: matching never crashes, a value is never read
// as filter syntax, and the written form quotes every text it carries.
#include "core/Money.h"
#include "data/Filter.h"

#include <QDate>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int op = data[0] % 6;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    Filter f;
    f.add(QStringLiteral("姓名"), Condition::Op(op), text);
    f.addContains(QStringLiteral("备注"), text);
    const QVariant values[] = {QVariant(text), QVariant(QDate(2024, 5, 17)), QVariant(qlonglong(data[1])),
                               QVariant::fromValue(Money::fromCents(data[1])), QVariant()};
    for (const QVariant& a : values)
        for (const QVariant& b : values) {
            compareValues(a, b);
            f.matches([&](const QString& column) { return column == QStringLiteral("姓名") ? a : b; });
        }
    // A text equal to itself always matches its own condition; contained in itself, too.
    Filter self;
    self.addEq(QStringLiteral("x"), text).addContains(QStringLiteral("x"), text);
    if (!text.isEmpty() && !self.matches([&](const QString&) { return QVariant(text); })) std::abort();
    // Every quote of the text is doubled in the written form.
    const QString written = self.text();
    if (written.count(QLatin1Char('\'')) != 4 + 4 * text.count(QLatin1Char('\''))) std::abort();
    return 0;
}
