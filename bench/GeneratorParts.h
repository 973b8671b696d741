#pragma once

// The generator's own pieces, shared by its files: the word lists names and addresses are made of,
// and the generator itself (the registers in GeneratorRegisters.cpp, the books in GeneratorBooks.cpp).
#include "Generator.h"

#include "core/Money.h"
#include "data/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <random>

namespace bench::generator {

QString u(const char* s);
QStringList chars(const char* s);
const QStringList& surnames();
const QStringList& childChars();
const QStringList& adultChars();
const QStringList& employers();
const QStringList& districts();
const QStringList& roads();
const QStringList& nations();
const QStringList& feeItems();

struct FeeStandard {
    QString name;
    QVector<qint64> cents; // per item
};

struct SalaryStandard {
    QString name;
    qint64 basic, allowance, bonus, other;
};

struct Child {
    QString number, name, className, standard;
    QDate born, entered;
    int group = 0; // which of the classes of a level (一班, 二班, ...)
};

struct Staff {
    QString number, name, standard, phone;
};

class Gen {
public:
    Gen(Database& db, const Sizes& sizes, const QDate& today, unsigned seed)
        : db_(db), sizes_(sizes), today_(today), rng_(seed) {}

    void run() {
        classes();
        standards();
        introducers();
        staff();
        children();
        fees();
        salaries();
        commissions();
        otherBooks();
        loans();
        examinations();
        dailyWork();
        attendance();
    }

private:
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    template <class T> const T& pick(const QList<T>& l) { return l.at(between(0, int(l.size()) - 1)); }
    QString homePhone() { return QStringLiteral("025-%1").arg(between(52000000, 86999999)); }
    QDate historyStart() const { return QDate(today_.year() - 5, 9, 1); }
    QString personName(const QString& surname, const QStringList& given);
    QString mobile();
    QString address();
    // A day between from and to, both included.
    QDate dayBetween(const QDate& from, const QDate& to);
    // count days spread evenly from `from` to today, in order (as the bookings were entered).
    QVector<QDate> spread(int count, const QDate& from);
    void classes();
    void standards();
    void introducers();
    void staff();
    // The class a child was in on a day: the level by its age then, the same group throughout.
    QString classOn(const Child& c, const QDate& day) const;
    // A child already at the kindergarten on the day (any child when none was yet).
    const Child& childOn(const QDate& day);
    void children();
    const FeeStandard& standardNamed(const QString& name) const;
    void fees();
    const SalaryStandard& salaryNamed(const QString& name) const;
    void salaries();
    void commissions();
    void otherBooks();
    void loans();
    void examinations();
    void dailyWork();
    // Every child still at the kindergarten today, in its class of today (classes change in
    // September), on every weekday since it entered: mostly present, now and then ill, on leave
    // or absent.
    void attendance();

    Database& db_;
    Sizes sizes_;
    QDate today_;
    std::mt19937 rng_;
    QStringList classNames_, introducers_, incomeItems_, expenseItems_;
    QList<FeeStandard> feeStandards_;
    QList<SalaryStandard> salaryStandards_;
    QList<Child> children_;
    QVector<int> byEntry_; // children_ by date of entry
    QList<Staff> staff_;
};

} // namespace bench::generator
