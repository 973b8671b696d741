#include "Options.h"

#include <cstdio>

namespace bench {

void usage() {
    std::fprintf(
        stderr,
        "usage: tazuvell-bench [--quick] [--children N[,N...]] [--fees M] [--books K] [--attendance]\n"
        "                      [--runs R] [--rounds N] [--only TEXT] [--workdir DIR] [--list]\n"
        "       tazuvell-bench --generate DIR [--children N] [--fees M] [--books K] [--attendance]\n"
        "Without sizes: 10,000 children, 200,000 fee bookings, 50,000 rows in each other book.\n"
        "--children alone scales the books with it (20 fee bookings and 5 rows per book per child).\n"
        "--attendance writes the attendance of the whole school year (else of two months).\n"
        "--only runs the operations whose name contains TEXT; --workdir keeps generated databases\n"
        "for the next run; --generate writes one installation (data/tazuve.ktd) and ends.\n"
        "Each side runs in N processes (5) in turns with the other side; each process times its\n"
        "first run, then its share of the R warm runs (10).\n");
}

bool parse(const QStringList& args, Options& o) {
    QList<int> children;
    int fees = -1, books = -1;
    bool schoolYear = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        auto value = [&](QString* out) {
            if (i + 1 >= args.size()) return false;
            *out = args.at(++i);
            return true;
        };
        auto number = [&](int* out) {
            QString v;
            if (!value(&v)) return false;
            bool ok = false;
            *out = v.remove(QLatin1Char(',')).remove(QLatin1Char('_')).toInt(&ok);
            return ok && *out >= 0;
        };
        QString v;
        if (a == QLatin1String("--quick")) {
            o.quick = true;
        } else if (a == QLatin1String("--list")) {
            o.list = true;
        } else if (a == QLatin1String("--attendance")) {
            schoolYear = true;
        } else if (a == QLatin1String("--children")) {
            if (!value(&v)) return false;
            for (const QString& n : v.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                bool ok = false;
                const int c = QString(n).remove(QLatin1Char('_')).toInt(&ok);
                if (!ok || c <= 0) return false;
                children << c;
            }
        } else if (a == QLatin1String("--fees")) {
            if (!number(&fees)) return false;
        } else if (a == QLatin1String("--books")) {
            if (!number(&books)) return false;
        } else if (a == QLatin1String("--runs")) {
            if (!number(&o.runs)) return false;
            o.runsGiven = true;
        } else if (a == QLatin1String("--rounds")) {
            if (!number(&o.rounds) || o.rounds < 1) return false;
        } else if (a == QLatin1String("--only")) {
            if (!value(&o.only)) return false;
        } else if (a == QLatin1String("--workdir")) {
            if (!value(&o.workdir)) return false;
        } else if (a == QLatin1String("--generate")) {
            if (!value(&o.generateInto)) return false;
        } else if (a == QLatin1String("--child")) {
            if (!value(&o.child)) return false;
        } else if (a == QLatin1String("--side")) {
            if (!value(&o.side)) return false;
        } else if (a == QLatin1String("--appdir")) {
            if (!value(&o.appDir)) return false;
        } else {
            return false;
        }
    }
    if (o.quick) {
        // Seconds on a small machine: enough rows to go through every path, nothing to measure.
        if (children.isEmpty()) children << 300;
        if (fees < 0) fees = 3000;
        if (books < 0) books = 300;
        o.runs = qMin(o.runs, 1);
        o.runsGiven = true;
        o.rounds = 1;
    }
    if (children.isEmpty()) children << 10000;
    for (int c : children) {
        Sizes s = Sizes::forChildren(c);
        if (fees >= 0) s.fees = fees;
        if (books >= 0) s.books = books;
        s.schoolYearAttendance = schoolYear;
        o.sizes << s;
    }
    return true;
}

QStringList sizeArgs(const Sizes& s) {
    QStringList a = {QStringLiteral("--children"), QString::number(s.children), QStringLiteral("--fees"),
                     QString::number(s.fees),      QStringLiteral("--books"),   QString::number(s.books)};
    if (s.schoolYearAttendance) a << QStringLiteral("--attendance");
    return a;
}

} // namespace bench
