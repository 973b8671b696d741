#pragma once

#include <QMetaType>
#include <QString>
#include <QTypeInfo>
#include <compare>
#include <cstdint>
#include <optional>

// An amount of money held exactly as a whole number of fen (cents).
// There is deliberately no constructor from double.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(std::int64_t cents) {
        Money m;
        m.cents_ = cents;
        return m;
    }

    // Accepts "12", "12.3", "12.30", "-5.05", "1,234.50", with optional spaces around; commas
    // only where they group thousands ("1,2,3" is no amount). More than two decimals, letters or
    // an empty text give nullopt.
    static std::optional<Money> parse(const QString& text);

    constexpr std::int64_t cents() const { return cents_; }
    constexpr bool isZero() const { return cents_ == 0; }

    // "1234.50", "-0.05", "0.00": always two decimals, no grouping.
    QString toString() const;

    constexpr Money operator+(Money o) const { return fromCents(cents_ + o.cents_); }
    constexpr Money operator-(Money o) const { return fromCents(cents_ - o.cents_); }
    constexpr Money operator-() const { return fromCents(-cents_); }
    Money& operator+=(Money o) {
        cents_ += o.cents_;
        return *this;
    }
    Money& operator-=(Money o) {
        cents_ -= o.cents_;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    std::int64_t cents_ = 0;
};

// Eight bytes moved freely: a QVariant holds it in place, without an allocation per value read.
Q_DECLARE_TYPEINFO(Money, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(Money)
