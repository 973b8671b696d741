#pragma once

#include "core/Money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <utility>

class Database;

// The figures of a year at a glance, each set read in one statement over the books and the
// register, for the charts window. The months' days are told apart here, not by the engine.
namespace yearfigures {

// The movements of money of each month, from the five books the journal adds, with the journal's
// signs: received positive (fees, loans taken or paid back to us, other income), paid out negative
// (refunds, salaries, loans given or repaid, commissions, other expense). A month's income is the
// sum of its positive movements, its expense that of its negative ones (as a positive amount), so
// income - expense is the journal's net total of the month.
struct CashYear {
    int year = 0;
    // Every movement dated before the year: the balance brought forward.
    Money opening;
    std::array<Money, 12> income{};
    std::array<Money, 12> expense{};

    Money net(int month) const { return income.at(month) - expense.at(month); }
    // The cash balance at the end of month (0 = January): every movement up to its last day.
    Money balance(int month) const;
    Money totalIncome() const;
    Money totalExpense() const;
};
CashYear cash(Database& db, int year);

// The fee and refund bookings of a month, added item by item.
struct FeeMonth {
    QList<Money> items; // the ten fee items, in their order (bookitems::feeItems)
    Money refund;       // 退费
    Money total;        // 合计金额: the items less the refund
};
struct FeeYear {
    int year = 0;
    std::array<FeeMonth, 12> months;
    // The collection: children due to pay (a fee standard) and of them those who paid in each
    // month (feecollection).
    int due = 0;
    std::array<int, 12> paying{};

    FeeMonth sum() const;
};
FeeYear fees(Database& db, int year);

// The children of the register by class and by month age in bands of twelve months (the month
// age the register holds, brought up to date at every sign-in).
struct ChildrenCounts {
    // The classes of the register in its order, then any other class a child is in ("" for a
    // child in none).
    QStringList classes;
    // The bands in order: whole years of age (0, 1, 2, …) from the youngest to the oldest child,
    // every year between them included; kUnknownBand last when a child has no month age.
    QList<int> bands;
    static constexpr int kUnknownBand = -1;
    // counts[class][band]
    QList<QList<int>> counts;

    int classTotal(int c) const;
    int bandTotal(int b) const;
    int total() const;
};
ChildrenCounts children(Database& db);

// Every statement the figures of a year read, with its parameters, in the order cash(), fees() and
// children() run them (the benchmark runs the same on the bare engine).
QList<std::pair<QString, QVariantMap>> statements(int year);

// "2岁" for band 2 (24 to 35 months); "不详" for the unknown band.
QString bandLabel(int band);
// "24–35个月" for band 2; empty for the unknown band.
QString bandMonths(int band);

} // namespace yearfigures
