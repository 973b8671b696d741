#pragma once

#include <QMetaType>
#include <QString>
#include <QTypeInfo>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

// An arithmetic result that would leave the range of Money: refused, never wrapped.
class MoneyOverflow : public std::overflow_error {
public:
    MoneyOverflow() : std::overflow_error("amount out of range") {}
};

// An amount of money held exactly as a whole number of fen (cents).
// There is deliberately no constructor from double.
class Money {
public:
    // The largest amount one box takes, and so one amount of a record: 99,999,999.99. A booking
    // adds at most eleven of them (about 1.1 × 10^11 fen); the range of 64-bit fen (9.2 × 10^18)
    // holds 8 × 10^7 bookings at that largest amount, while a kindergarten books perhaps 10^6 in
    // its whole history: no sum of its books can leave the range. Amounts beyond it in a file
    // come from another program, and their sums are checked all the same.
    static constexpr std::int64_t kLargestEntryCents = 9'999'999'999;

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

    // Whether a box may hold the amount: within ±kLargestEntryCents.
    constexpr bool isEntry() const { return cents_ >= -kLargestEntryCents && cents_ <= kLargestEntryCents; }

    // Checked arithmetic: nullopt where the exact result would leave the range.
    constexpr std::optional<Money> plus(Money o) const {
        std::int64_t r = 0;
        if (__builtin_add_overflow(cents_, o.cents_, &r)) return std::nullopt;
        return fromCents(r);
    }
    constexpr std::optional<Money> minus(Money o) const {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(cents_, o.cents_, &r)) return std::nullopt;
        return fromCents(r);
    }
    constexpr std::optional<Money> negated() const { return Money().minus(*this); }

    // The same, throwing MoneyOverflow instead of wrapping.
    constexpr Money operator+(Money o) const { return orThrow(plus(o)); }
    constexpr Money operator-(Money o) const { return orThrow(minus(o)); }
    constexpr Money operator-() const { return orThrow(negated()); }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    static constexpr Money orThrow(std::optional<Money> m) {
        if (!m) throw MoneyOverflow();
        return *m;
    }
    std::int64_t cents_ = 0;
};

// Eight bytes moved freely: a QVariant holds it in place, without an allocation per value read.
Q_DECLARE_TYPEINFO(Money, Q_RELOCATABLE_TYPE);
Q_DECLARE_METATYPE(Money)
