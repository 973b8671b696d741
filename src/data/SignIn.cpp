#include "data/SignIn.h"

#include "core/PasswordHash.h"
#include "data/DMForm.h"
#include "data/Records.h"

namespace signin {

namespace {

// The stored hash of the operator through ADOQ_findkey; nullopt when there is no such operator.
std::optional<QString> storedHash(DMForm& dm, const QString& operatorName) {
    const auto row = firstRow(dm.ADOQ_findkey, {{QStringLiteral("zyxm"), operatorName}});
    if (!row) return std::nullopt;
    const QVariant stored = row->value(QStringLiteral("操作密码"));
    return stored.isNull() ? QString() : stored.toString();
}

} // namespace

Outcome check(DMForm& dm, const QString& operatorName, const QString& typed) {
    const std::optional<QString> stored = storedHash(dm, operatorName);
    if (!stored) return Outcome::NoSuchOperator;
    return password::verify(typed, *stored) ? Outcome::Passed : Outcome::WrongPassword;
}

bool exists(DMForm& dm, const QString& operatorName) {
    return storedHash(dm, operatorName).has_value();
}

} // namespace signin
