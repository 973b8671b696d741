#include "Harness.h"

#include "core/AppPaths.h"
#include "core/Clock.h"
#include "core/Settings.h"
#include "data/DMForm.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "printing/PreviewHost.h"
#include "ui/AppContext.h"
#include "ui/Messages.h"
#include "ui/ModalHost.h"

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
#include <chrono>
#include <cstdio>
#include <sqlcipher/sqlite3.h>

namespace bench {

// --- registry ------------------------------------------------------------------------------

namespace {
QList<Operation>& registry() {
    static QList<Operation> ops;
    return ops;
}
} // namespace

Registration::Registration(Operation op) {
    registry().append(std::move(op));
}

const QList<Operation>& operations() {
    return registry();
}

qint64 steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 peakMemoryKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// --- Env -----------------------------------------------------------------------------------

struct Env::Program {
    Program(const QString& dir, const QDate& today) : paths(dir), clock(today) {}
    AppPaths paths;
    FixedClock clock;
    RecordingMessages messages;
    ScriptedModalHost modal;
    ScriptedFileChooser files;
    CapturingPreviewHost preview;
    DMForm dm;
    std::unique_ptr<AppContext> ctx;
};

Env::Env(QString appDir, const Sizes& s, const QDate& day)
    : sizes(s), today(day), appDir_(std::move(appDir)) {}

Env::~Env() {
    if (program_) program_->dm.closeDatabase();
    if (bare_) sqlite3_close_v2(bare_);
}

QString Env::dataFile() const {
    return AppPaths(appDir_).dataFile();
}

QString Env::key() const {
    return Settings(AppPaths(appDir_).settingsFile()).databasePassword();
}

DMForm& Env::dm() {
    if (!program_) {
        program_ = std::make_unique<Program>(appDir_, today);
        program_->dm.openDatabase(dataFile(), key());
    }
    return program_->dm;
}

AppContext& Env::ctx() {
    dm();
    Program& p = *program_;
    if (!p.ctx) {
        p.ctx = std::make_unique<AppContext>(p.dm, p.clock, p.messages, p.modal, p.files, p.preview, p.paths);
        p.ctx->session.setOperator(schema::superUserName());
    }
    return *p.ctx;
}

sqlite3* Env::bare() {
    if (bare_) return bare_;
    const QByteArray file = QFile::encodeName(dataFile());
    const QByteArray k = key().toUtf8();
    if (sqlite3_open_v2(file.constData(), &bare_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_key(bare_, k.constData(), int(k.size())) != SQLITE_OK ||
        sqlite3_exec(
            bare_, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; SELECT count(*) FROM sqlite_master;",
            nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(bare_)));
    return bare_;
}

QStringList Env::shownErrors() const {
    QStringList out;
    if (program_)
        for (const auto& e : program_->messages.log)
            if (e.kind == QLatin1String("error")) out << e.title + QStringLiteral("：") + e.text;
    return out;
}

QString Env::scratch(const QString& name) {
    if (!scratch_) scratch_ = std::make_unique<QTemporaryDir>();
    return scratch_->filePath(name);
}

namespace {

// --- command line ----------------------------------------------------------------------------

const QDate kToday(2024, 5, 17);

struct Options {
    QList<Sizes> sizes;
    int runs = 9;
    int rounds = 3;
    bool runsGiven = false;
    QString only;
    QString workdir;
    QString generateInto;
    bool quick = false;
    bool list = false;
    // child
    QString child;
    QString side;
    QString appDir;
};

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
        "Each side runs R times (9), in N turns (3) with the other side, each turn in a process of "
        "its own.\n");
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
            if (!number(&o.runs) || o.runs < 1) return false;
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
        o.runs = qMin(o.runs, 2);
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

// --- child: one side of one operation -----------------------------------------------------------

const Operation* findOperation(const QString& name) {
    for (const Operation& op : operations())
        if (op.name == name) return &op;
    return nullptr;
}

int runChild(const Options& o) {
    const Operation* op = findOperation(o.child);
    if (!op) {
        std::fprintf(stderr, "no operation named \"%s\"\n", qPrintable(o.child));
        return 2;
    }
    const bool program = o.side == QLatin1String("program");
    const auto& make = program ? op->program : op->bare;
    if (!make) return 2;
    QList<qint64> ns;
    qint64 rows = 0;
    try {
        Env env(o.appDir, o.sizes.first(), kToday);
        Case c = make(env);
        rows = c.rows;
        const int runs = o.runs;
        // One run to warm the caches, then the timed ones.
        for (int i = 0; i <= runs; ++i) {
            if (c.beforeEach) c.beforeEach();
            const qint64 t0 = steadyNs();
            c.run();
            const qint64 t1 = steadyNs();
            if (i > 0) ns << t1 - t0;
        }
        // An engine error shown in a message box would otherwise pass unnoticed.
        if (const QStringList errors = env.shownErrors(); !errors.isEmpty())
            throw DbError(errors.join(QLatin1Char('\n')));
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s (%s): %s\n", qPrintable(op->name), qPrintable(o.side),
                     qPrintable(e.message()));
        return 1;
    }
    QStringList times;
    for (qint64 t : ns)
        times << QString::number(t);
    std::printf("RESULT rows=%lld hwm=%lld ns=%s\n", rows, peakMemoryKiB(),
                qPrintable(times.join(QLatin1Char(','))));
    return 0;
}

// --- driver ------------------------------------------------------------------------------------

struct Side {
    bool ok = false;
    QList<qint64> ns; // sorted
    qint64 hwm = 0;   // KiB
    qint64 rows = -1;
    double min() const { return ns.isEmpty() ? 0 : double(ns.first()); }
    double median() const {
        if (ns.isEmpty()) return 0;
        const qsizetype n = ns.size();
        return n % 2 ? double(ns.at(n / 2)) : (double(ns.at(n / 2 - 1)) + double(ns.at(n / 2))) / 2;
    }
};

bool parseResult(const QByteArray& out, Side& s) {
    static const QRegularExpression re(QStringLiteral("RESULT(?: rows=(\\d+))? hwm=(\\d+) ns=([\\d,]*)"));
    const auto m = re.match(QString::fromUtf8(out));
    if (!m.hasMatch()) return false;
    if (m.capturedLength(1)) s.rows = m.captured(1).toLongLong();
    s.hwm = qMax(s.hwm, m.captured(2).toLongLong());
    for (const QString& t : m.captured(3).split(QLatin1Char(','), Qt::SkipEmptyParts))
        s.ns << t.toLongLong();
    return true;
}

QProcessEnvironment childEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

bool runProcess(const QString& program, const QStringList& args, QProcessEnvironment env, Side& s,
                bool external) {
    QProcess p;
    if (external) env.insert(QStringLiteral("TAZUVE_BENCH_T0"), QString::number(steadyNs()));
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(30 * 60 * 1000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // What the child said matters only when it failed; otherwise it is the platform's chatter.
        std::fprintf(stderr, "%s %s: failed (%s)\n%s", qPrintable(program),
                     qPrintable(args.join(QLatin1Char(' '))), qPrintable(p.errorString()),
                     p.readAllStandardError().constData());
        return false;
    }
    return parseResult(p.readAllStandardOutput(), s);
}

// One round of one side: `runs` timed runs in a process of its own (or, for a whole-process
// operation, that many processes; the first start of the first round warms the disk cache).
Side measure(const Operation& op, bool program, const Sizes& sizes, const QString& appDir, int runs,
             bool first) {
    Side s;
    const QString self = QCoreApplication::applicationFilePath();
    const QString exe = program ? op.programExecutable : op.bareExecutable;
    if (!exe.isEmpty()) {
        const QString path = QFileInfo(self).absolutePath() + QLatin1Char('/') + exe;
        s.ok = true;
        for (int i = first ? 0 : 1; i <= runs && s.ok; ++i) {
            Side one;
            s.ok = runProcess(path, {QStringLiteral("--appdir"), appDir}, childEnvironment(), one, true);
            if (i > 0) s.ns << one.ns;
            s.hwm = qMax(s.hwm, one.hwm);
        }
    } else {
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

// Both sides in turns, so that whatever else the machine is doing weighs on both alike.
void measureInRounds(const Operation& op, const Sizes& sizes, const QString& appDir, const Options& o,
                     Side& program, Side& bare) {
    const int total = op.runs > 0 && !o.runsGiven ? op.runs : o.runs;
    const int rounds = qBound(1, o.rounds, total);
    program.ok = bare.ok = true;
    for (int r = 0, done = 0; r < rounds && program.ok && bare.ok; ++r) {
        const int n = (total - done) / (rounds - r);
        done += n;
        for (Side* s : {&program, &bare}) {
            const Side one = measure(op, s == &program, sizes, appDir, n, r == 0);
            s->ok = s->ok && one.ok;
            s->ns << one.ns;
            s->hwm = qMax(s->hwm, one.hwm);
            if (one.rows >= 0) s->rows = one.rows;
        }
    }
    std::sort(program.ns.begin(), program.ns.end());
    std::sort(bare.ns.begin(), bare.ns.end());
}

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

struct Line {
    const Operation* op;
    Sizes sizes;
    Side program, bare;
};

// The installation for a size: kept in the work folder when one is given, generated when missing.
QString installationFor(const Options& o, const Sizes& s, QTemporaryDir& temp) {
    const QString name = QStringLiteral("kindergarten-v%1-%2-%3-%4%5")
                             .arg(kGeneratorVersion)
                             .arg(s.children)
                             .arg(s.fees)
                             .arg(s.books)
                             .arg(s.schoolYearAttendance ? QStringLiteral("-year") : QString());
    const QString dir = (o.workdir.isEmpty() ? temp.path() : o.workdir) + QLatin1Char('/') + name;
    const QString done = dir + QStringLiteral("/.generated");
    if (QFileInfo::exists(done)) return dir;
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const qint64 t0 = steadyNs();
    makeInstallation(dir, s, kToday);
    QFile(done).open(QIODevice::WriteOnly);
    std::fprintf(stderr, "generated %s in %.1f s (%.0f MiB)\n", qPrintable(s.text()),
                 double(steadyNs() - t0) / 1e9,
                 double(QFileInfo(AppPaths(dir).dataFile()).size()) / (1 << 20));
    return dir;
}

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
    QTemporaryDir temp;
    QList<Line> lines;
    bool failed = false;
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
            failed = failed || !l.program.ok || !l.bare.ok;
            lines << l;
        }
    }
    // Grouped by operation, so that growth with the number of children reads down the table.
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const Line& a, const Line& b) { return ops.indexOf(a.op) < ops.indexOf(b.op); });
    const QLocale c = QLocale::c();
    QTextStream out(stdout);
    // The ratio is of the medians; that of the minima beside it says how much the machine's other
    // work moved it.
    out << "| operation | children | rows | program min / median | bare min / median | ratio (of minima) | "
           "peak memory program / bare (MiB) | target | met |\n";
    out << "|---|--:|--:|--:|--:|--:|--:|---|---|\n";
    for (const Line& l : lines) {
        const double r = l.bare.median() > 0 ? l.program.median() / l.bare.median() : 0;
        const double rMin = l.bare.min() > 0 ? l.program.min() / l.bare.min() : 0;
        const double mem = l.bare.hwm > 0 ? double(l.program.hwm) / double(l.bare.hwm) : 0;
        QStringList target;
        bool met = true;
        if (l.op->timeTarget > 0) {
            target << QStringLiteral("≤ %1 ×").arg(l.op->timeTarget);
            met = met && r <= l.op->timeTarget;
        }
        if (l.op->memoryTarget > 0) {
            target << QStringLiteral("memory ≤ %1 ×").arg(l.op->memoryTarget);
            met = met && mem <= l.op->memoryTarget;
        }
        if (!l.op->note.isEmpty()) target << l.op->note;
        const bool ok = l.program.ok && l.bare.ok;
        const qint64 rows = l.program.rows >= 0 ? l.program.rows : -1;
        out << "| " << l.op->name << " | " << c.toString(l.sizes.children) << " | "
            << (rows > 0 ? c.toString(rows) : QStringLiteral("—")) << " | "
            << (ok ? duration(l.program.min()) + QStringLiteral(" / ") + duration(l.program.median())
                   : QStringLiteral("failed"))
            << " | "
            << (ok ? duration(l.bare.min()) + QStringLiteral(" / ") + duration(l.bare.median())
                   : QStringLiteral("failed"))
            << " | "
            << (ok ? ratio(r) + QStringLiteral(" (") + ratio(rMin) + QStringLiteral(")")
                   : QStringLiteral("—"))
            << " | " << mib(l.program.hwm) << " / " << mib(l.bare.hwm) << " (" << ratio(mem) << ") | "
            << target.join(QStringLiteral(", ")) << " | "
            << (!ok                ? QStringLiteral("—")
                : target.isEmpty() ? QString()
                : met              ? QStringLiteral("yes")
                                   : QStringLiteral("no"))
            << " |\n";
    }
    out.flush();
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
        QApplication app(argc, argv);
        return runChild(o);
    }
    QCoreApplication app(argc, argv);
    if (!o.generateInto.isEmpty()) {
        try {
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
