#pragma once

#include <QDate>
#include <QString>

class Database;

// A synthetic kindergarten written through the program's own data layer: children in twenty
// classes with their families, staff, introducers, fee and salary standards, and bookings in
// every book over several years up to `today`. The same sizes and seed always give the same data.
namespace bench {

// Goes up with every change to what generate() writes, so that databases kept from an earlier
// generator are not taken for this one's.
constexpr int kGeneratorVersion = 3;

struct Sizes {
    int children = 10000;
    int fees = 200000; // rows of [幼儿收退费]
    int books = 50000; // rows of each other book, [学生体检] and [日常工作]
    // The attendance of every child at the kindergarten on every weekday of the school year up to
    // today; without it only from the first of the month before today's (a month sheet's worth).
    bool schoolYearAttendance = false;

    // The history that goes with a number of children: twenty fee bookings and five rows of
    // every other book per child.
    static Sizes forChildren(int children) { return {children, children * 20, children * 5}; }
    QString text() const;
};

// Fills an empty database of the program's schema (a new file). Throws DbError.
void generate(Database& db, const Sizes& sizes, const QDate& today, unsigned seed = 20240517);

// A new application folder at dir (settings file, data/tazuve.ktd with the standard key) filled
// by generate(). Throws DbError when the folder already holds a database.
void makeInstallation(const QString& dir, const Sizes& sizes, const QDate& today);

} // namespace bench
