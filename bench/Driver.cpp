// The benchmark's processes: the driver, which generates the installations and starts each side of
// each operation in processes of its own, in turns, and prints the table; and a side's process, which
// sets its case up and times its runs.
#include "Harness.h"
#include "Options.h"

#include "core/AppPaths.h"
#include "data/DbError.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace bench {
namespace {

// One executable plays two roles, which main tells apart by whether a child operation was named.
// As the driver it prepares an installation for each size, starts processes for both sides of an
// operation in turns, gathers their RESULT lines into Side totals and prints the table. As a child
// it builds one Case, times it and prints such a line, so the format printed in runChild and the
// pattern in parseResult must change together. Both roles use this fixed date, so the data made by
// one process fits the periods another one queries.
const QDate kToday(2024, 5, 17);

// --- a side's process -------------------------------------------------------------------------

const Operation* findOperation(const QString& name) {
    for (const Operation& op : operations())
        if (op.name == name) return &op;
    return nullptr;
}

QString joined(const QList<qint64>& ns) {
    QStringList out;
    for (qint64 t : ns)
        out << QString::number(t);
    return out.join(QLatin1Char(','));
}

// Returns 2 when the operation or the requested side does not exist, 1 on a DbError and 0 after
// printing a result. The driver counts every code but 0 as a failure.
int runChild(const Options& o) {
    const Operation* op = findOperation(o.child);
    if (!op) {
        std::fprintf(stderr, "no operation named \"%s\"\n", qPrintable(o.child));
        return 2;
    }
    // Any side other than "program" means bare.
    const bool program = o.side == QLatin1String("program");
    const auto& make = program ? op->program : op->bare;
    if (!make) return 2;
    // Receives runs + 1 timings: with 5 runs the loop goes from 0 to 5, entry 0 is the first run
    // and the other 5 are the warm ones.
    QList<qint64> ns;
    qint64 rows = 0;
    try {
        // Declared before the Case, so it is destroyed after it; the Case's lambdas may point into
        // what Env owns.
        Env env(o.appDir, o.sizes.first(), kToday);
        Case c = make(env);
        // The first run, then the warm ones.
        for (int i = 0; i <= o.runs; ++i) {
            // Restores the starting state before the clock is read, so that cleaning up never
            // counts as work.
            if (c.beforeEach) c.beforeEach();
            const qint64 t0 = steadyNs();
            c.run();
            // The subtraction binds tighter than <<, so the elapsed time is what gets appended.
            ns << steadyNs() - t0;
        }
        // Asked after the last run, while its result is still in place, as beforeEach is not
        // called again.
        rows = c.countRows ? c.countRows() : c.rows;
        // An engine error shown in a message box would otherwise pass unnoticed.
        if (const QStringList errors = env.shownErrors(); !errors.isEmpty())
            throw DbError(errors.join(QLatin1Char('\n')));
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s (%s): %s\n", qPrintable(op->name), qPrintable(o.side),
                     qPrintable(e.message()));
        return 1;
    }
    // With no warm runs the list after ns= is empty, which parseResult accepts.
    std::printf("RESULT rows=%lld hwm=%lld first=%lld ns=%s\n", rows, peakMemoryKiB(), ns.first(),
                qPrintable(joined(ns.mid(1))));
    return 0;
}

// --- the driver ---------------------------------------------------------------------------------

struct Side {
    // Starts out false: a side counts as measured only once something sets this.
    bool ok = false;
    QList<qint64> first; // one a process
    QList<qint64> warm;
    // The highest peak of all the side's processes, not a sum or a median.
    qint64 hwm = 0; // KiB
    // Stays -1 until a process reports a row count.
    qint64 rows = -1;
};

// Takes a copy because it sorts. An even count averages the middle two, so 1, 2, 4, 10 gives 3; an
// empty list gives 0, which duration prints as a dash.
double median(QList<qint64> ns) {
    if (ns.isEmpty()) return 0;
    std::sort(ns.begin(), ns.end());
    const qsizetype n = ns.size();
    return n % 2 ? double(ns.at(n / 2)) : (double(ns.at(n / 2 - 1)) + double(ns.at(n / 2))) / 2;
}

// "RESULT [rows=N] hwm=K [first=F] ns=a,b,...": a whole-process operation's one run is a first run.
bool parseResult(const QByteArray& out, Side& s) {
    // The groups are rows, peak memory, first run and the remaining timings. The match is not
    // anchored, so other output ahead of RESULT does no harm.
    static const QRegularExpression re(
        QStringLiteral("RESULT(?: rows=(\\d+))? hwm=(\\d+)(?: first=(\\d+))? ns=([\\d,]*)"));
    const auto m = re.match(QString::fromUtf8(out));
    if (!m.hasMatch()) return false;
    // An absent optional group has length 0, which leaves rows at its earlier value.
    if (m.capturedLength(1)) s.rows = m.captured(1).toLongLong();
    s.hwm = qMax(s.hwm, m.captured(2).toLongLong());
    QList<qint64> ns;
    for (const QString& t : m.captured(4).split(QLatin1Char(','), Qt::SkipEmptyParts))
        ns << t.toLongLong();
    // "first=900 ns=300,310" puts 900 in first and the other two in warm.
    if (m.capturedLength(3)) {
        s.first << m.captured(3).toLongLong();
        s.warm << ns;
    } else {
        // A whole-process result has no first= part; its timing goes into both lists, so both
        // halves of the table can be filled.
        s.first << ns;
        s.warm << ns;
    }
    return true;
}

// Without a platform set by the user the children run offscreen, so no display is needed and no
// windows appear. A value already in the environment wins.
QProcessEnvironment childEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Succeeds only if the process ended normally with code 0 and printed a RESULT line. The
// environment is passed by value, so the start time added for an external program stays out of the
// caller's copy.
bool runProcess(const QString& program, const QStringList& args, QProcessEnvironment env, Side& s,
                bool external) {
    QProcess p;
    // Read just before the start and handed over, as the child cannot know by itself when its
    // launch began.
    if (external) env.insert(QStringLiteral("TAZUVE_BENCH_T0"), QString::number(steadyNs()));
    p.setProcessEnvironment(env);
    p.start(program, args);
    // The limit is thirty minutes, in milliseconds. The exit status and code are looked at only
    // after waiting has succeeded; a process still running is killed when p is destroyed.
    if (!p.waitForFinished(30 * 60 * 1000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // What the child said matters only when it failed; otherwise it is the platform's chatter.
        std::fprintf(stderr, "%s %s: failed (%s)\n%s", qPrintable(program),
                     qPrintable(args.join(QLatin1Char(' '))), qPrintable(p.errorString()),
                     p.readAllStandardError().constData());
        return false;
    }
    return parseResult(p.readAllStandardOutput(), s);
}

// One round of one side: a process of its own with its first run and `runs` warm ones; for a
// whole-process operation, `runs` processes (the first start of the first round, untimed, warms the
// disk cache).
Side measure(const Operation& op, bool program, const Sizes& sizes, const QString& appDir, int runs,
             bool firstRound) {
    Side s;
    const QString self = QCoreApplication::applicationFilePath();
    const QString exe = program ? op.programExecutable : op.bareExecutable;
    // An operation without an executable for this side runs inside a child of this same program.
    if (!exe.isEmpty()) {
        // The executables are expected in the same folder as this one.
        const QString path = QFileInfo(self).absolutePath() + QLatin1Char('/') + exe;
        s.ok = true;
        // The first round counts from 0 and so makes one extra start: with runs at 1 there are two
        // starts, and only the second is recorded. A failure ends the loop.
        for (int i = firstRound ? 0 : 1; i <= runs && s.ok; ++i) {
            Side one;
            s.ok = runProcess(path, {QStringLiteral("--appdir"), appDir}, childEnvironment(), one, true);
            if (i > 0) {
                s.first << one.first;
                s.warm << one.warm;
            }
            // Taken outside the check above, so the untimed start still counts towards peak
            // memory.
            s.hwm = qMax(s.hwm, one.hwm);
        }
    } else {
        // Read back by parse in the child's main, where --child is what selects runChild.
        QStringList args = {
            QStringLiteral("--child"),  op.name,
            QStringLiteral("--side"),   program ? QStringLiteral("program") : QStringLiteral("bare"),
            QStringLiteral("--appdir"), appDir,
            QStringLiteral("--runs"),   QString::number(runs)};
        args << sizeArgs(sizes);
        s.ok = runProcess(self, args, childEnvironment(), s, false);
    }
    return s;
}

bool wholeProcess(const Operation& op) {
    return !op.programExecutable.isEmpty();
}

// Both sides in turns, so that whatever else the machine is doing weighs on both alike.
void measureInRounds(const Operation& op, const Sizes& sizes, const QString& appDir, const Options& o,
                     Side& program, Side& bare) {
    // An operation's own run count replaces the general one, unless the user asked for a number.
    const int total = op.runs > 0 && !o.runsGiven ? op.runs : o.runs;
    // A whole-process operation alternates process by process: a start is short, and a few
    // busy seconds of the machine would otherwise fall on one side's starts only.
    const int rounds = wholeProcess(op) ? qMax(1, total) : o.rounds;
    // Side starts as failed, so both are set here; from then on a single failed round turns a side
    // false for good.
    program.ok = bare.ok = true;
    for (int r = 0, done = 0; r < rounds && program.ok && bare.ok; ++r) {
        // Shares out what is left over the rounds left, so that nothing is lost to rounding: 10
        // runs in 4 rounds become 2, 2, 3 and 3. A share of 0 still gives an in-process side its
        // first run.
        const int n = (total - done) / (rounds - r);
        done += n;
        for (Side* s : {&program, &bare}) {
            const Side one = measure(op, s == &program, sizes, appDir, n, r == 0);
            s->ok = s->ok && one.ok;
            s->first << one.first;
            s->warm << one.warm;
            s->hwm = qMax(s->hwm, one.hwm);
            // A process that reports no count must not overwrite one already known.
            if (one.rows >= 0) s->rows = one.rows;
        }
    }
}

// Precision falls as the value grows: 500000 ns prints as 0.500 ms, 12.3 million as 12.3 ms, 250
// million as 250 ms and 1.25 billion as 1.25 s. Zero or less means nothing was measured.
QString duration(double ns) {
    if (ns <= 0) return QStringLiteral("—");
    if (ns < 1e6) return QString::number(ns / 1e6, 'f', 3) + QStringLiteral(" ms");
    if (ns < 1e8) return QString::number(ns / 1e6, 'f', 1) + QStringLiteral(" ms");
    if (ns < 1e9) return QString::number(ns / 1e6, 'f', 0) + QStringLiteral(" ms");
    return QString::number(ns / 1e9, 'f', 2) + QStringLiteral(" s");
}

QString mib(qint64 kib) {
    return QString::number(double(kib) / 1024, 'f', 1);
}

QString ratio(double r) {
    return QString::number(r, 'f', 2) + QStringLiteral(" ×");
}

// One table row: one operation at one size. The pointer leads into operations() and also serves as
// the sort key in runDriver.
struct Line {
    const Operation* op;
    Sizes sizes;
    Side program, bare;
};

// The installation for a size: kept in the work folder when one is given, generated when missing.
QString installationFor(const Options& o, const Sizes& s, QTemporaryDir& temp) {
    // The generator version and all the sizes are part of the name, so changing any of them leads
    // to a new folder instead of reusing data that no longer fits.
    const QString name = QStringLiteral("kindergarten-v%1-%2-%3-%4%5")
                             .arg(kGeneratorVersion)
                             .arg(s.children)
                             .arg(s.fees)
                             .arg(s.books)
                             .arg(s.schoolYearAttendance ? QStringLiteral("-year") : QString());
    const QString dir = (o.workdir.isEmpty() ? temp.path() : o.workdir) + QLatin1Char('/') + name;
    // This marker is written last. A folder without it comes from an interrupted or failed
    // generation and is deleted and built again.
    const QString done = dir + QStringLiteral("/.generated");
    if (QFileInfo::exists(done)) return dir;
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const qint64 t0 = steadyNs();
    makeInstallation(dir, s, kToday);
    // Opening for writing is enough to create the empty marker. If makeInstallation throws, this
    // line is not reached.
    QFile(done).open(QIODevice::WriteOnly);
    std::fprintf(stderr, "generated %s in %.1f s (%.0f MiB)\n", qPrintable(s.text()),
                 double(steadyNs() - t0) / 1e9,
                 double(QFileInfo(AppPaths(dir).dataFile()).size()) / (1 << 20));
    return dir;
}

// The medians of both runs and the peak memory, against the operation's targets: a time target holds
// for the first run and for the warm runs.
void printTable(const QList<Line>& lines) {
    const QLocale c = QLocale::c();
    QTextStream out(stdout);
    out << "| operation | children | rows | first run: program / bare | ratio | warm: program / bare | ratio "
           "| peak memory program / bare (MiB) | target | met |\n";
    out << "|---|--:|--:|--:|--:|--:|--:|--:|---|---|\n";
    for (const Line& l : lines) {
        const double pf = median(l.program.first), bf = median(l.bare.first);
        const double pw = median(l.program.warm), bw = median(l.bare.warm);
        // A ratio stays 0 when the bare side has no timing, which avoids dividing by zero.
        const double rf = bf > 0 ? pf / bf : 0, rw = bw > 0 ? pw / bw : 0;
        const bool warm = !l.program.warm.isEmpty() && !l.bare.warm.isEmpty();
        const double mem = l.bare.hwm > 0 ? double(l.program.hwm) / double(l.bare.hwm) : 0;
        QStringList target;
        // Each target can only turn this false, so an operation with a time and a memory target
        // must meet both.
        bool met = true;
        if (l.op->timeTarget > 0) {
            target << QStringLiteral("≤ %1 ×").arg(l.op->timeTarget);
            // The limit itself still passes: 30 ms against 20 ms is 1.50 and meets 1.5. The warm
            // ratio counts only when both sides have warm runs.
            met = met && rf <= l.op->timeTarget && (!warm || rw <= l.op->timeTarget);
        }
        if (l.op->memoryTarget > 0) {
            target << QStringLiteral("memory ≤ %1 ×").arg(l.op->memoryTarget);
            met = met && mem <= l.op->memoryTarget;
        }
        if (!l.op->note.isEmpty()) target << l.op->note;
        const bool ok = l.program.ok && l.bare.ok;
        // The row count shown is the program side's; the bare side's count is not compared with
        // it.
        const qint64 rows = l.program.rows;
        auto pair = [ok](double a, double b) {
            return ok ? duration(a) + QStringLiteral(" / ") + duration(b) : QStringLiteral("failed");
        };
        out << "| " << l.op->name << " | " << c.toString(l.sizes.children) << " | "
            << (rows > 0 ? c.toString(rows) : QStringLiteral("—")) << " | " << pair(pf, bf) << " | "
            << (ok ? ratio(rf) : QStringLiteral("—")) << " | " << (warm ? pair(pw, bw) : QStringLiteral("—"))
            << " | " << (ok && warm ? ratio(rw) : QStringLiteral("—")) << " | " << mib(l.program.hwm) << " / "
            << mib(l.bare.hwm) << " (" << ratio(mem) << ") | " << target.join(QStringLiteral(", ")) << " | "
            << (!ok                ? QStringLiteral("—")
                : target.isEmpty() ? QString()
                : met              ? QStringLiteral("yes")
                                   : QStringLiteral("no"))
            << " |\n";
    }
    out.flush();
}

// Returns 2 when no operation matches, 1 when generation or any measurement failed, and 0
// otherwise. Listing the names returns before anything is generated or started.
int runDriver(const Options& o) {
    QList<const Operation*> ops;
    for (const Operation& op : operations())
        if (o.only.isEmpty() || op.name.contains(o.only, Qt::CaseInsensitive)) ops << &op;
    if (o.list) {
        for (const Operation* op : ops)
            std::printf("%s\n", qPrintable(op->name));
        return 0;
    }
    if (ops.isEmpty()) {
        std::fprintf(stderr, "no operation matches \"%s\"\n", qPrintable(o.only));
        return 2;
    }
    // Must outlive all the measuring, because installations may lie in it; it is removed on
    // return.
    QTemporaryDir temp;
    QList<Line> lines;
    bool failed = false;
    // Sizes form the outer loop, so each installation is prepared once and then serves every
    // selected operation.
    for (const Sizes& s : o.sizes) {
        QString dir;
        try {
            dir = installationFor(o, s, temp);
        } catch (const DbError& e) {
            std::fprintf(stderr, "cannot generate the database: %s\n", qPrintable(e.message()));
            return 1;
        }
        for (const Operation* op : ops) {
            std::fprintf(stderr, "%s, %d children ...\n", qPrintable(op->name), s.children);
            Line l{op, s, {}, {}};
            measureInRounds(*op, s, dir, o, l.program, l.bare);
            // A failed operation is remembered for the exit code, but the rest still run and the
            // table is still printed.
            failed = failed || !l.program.ok || !l.bare.ok;
            lines << l;
        }
    }
    // Grouped by operation, so that growth with the number of children reads down the table.
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const Line& a, const Line& b) { return ops.indexOf(a.op) < ops.indexOf(b.op); });
    printTable(lines);
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    Options o;
    if (!parse(args, o)) {
        usage();
        return 2;
    }
    if (!o.child.isEmpty()) {
        // Only a child builds windows and so needs the full QApplication. The driver manages with
        // QCoreApplication, which gives it its own path for starting children.
        QApplication app(argc, argv);
        return runChild(o);
    }
    QCoreApplication app(argc, argv);
    if (!o.generateInto.isEmpty()) {
        try {
            // Generates just the first size given, into the folder named, without measuring
            // anything.
            makeInstallation(o.generateInto, o.sizes.first(), kToday);
        } catch (const DbError& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 1;
        }
        return 0;
    }
    return runDriver(o);
}

} // namespace bench
