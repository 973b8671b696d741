#pragma once

#include "Generator.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

struct sqlite3;
struct AppContext;
class DMForm;

// The benchmark: each operation twice, once the way the program does it (the code its windows call)
// and once the bare way on the same encrypted file, each side in processes of its own so that its
// peak memory (VmHWM) is its own. Each process times its first run (the first opening an operator
// sees) apart from the warm runs after it.
//
// An operation is one registration, anywhere in the bench sources:
//
//     static const bench::Registration feeList{{
//         .name = "fee list, one month of 200,000 bookings",
//         .timeTarget = 1.5,
//         .program = [](bench::Env& env) { ...set up...; return bench::Case{.run = [&] {...}, .rows = n}; },
//         .bare = [](bench::Env& env) { ... },
//     }};
namespace bench {

// What one side's process has at hand: the generated installation and, made on first use, the
// program's open data module with a windows' context, or a bare connection of its own.
class Env {
public:
    Env(QString appDir, const Sizes& sizes, const QDate& today);
    ~Env();
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;

    const Sizes sizes;
    // The day the program thinks it is (the generator's today).
    const QDate today;

    QString appDir() const { return appDir_; }
    QString dataFile() const;
    QString key() const;

    // The program's data module, open on the file.
    DMForm& dm();
    // What the windows share, over dm(): recorded messages, scripted dialogs and file choosers,
    // captured previews, a fixed today, the super user signed in.
    AppContext& ctx();
    // A keyed connection of its own through the engine's C API, with the program's pragmas.
    sqlite3* bare();
    // The error messages the windows have shown so far.
    QStringList shownErrors() const;
    // A path in a scratch folder that goes at the end of the process.
    QString scratch(const QString& name);

private:
    struct Program;
    QString appDir_;
    std::unique_ptr<Program> program_;
    sqlite3* bare_ = nullptr;
    std::unique_ptr<QTemporaryDir> scratch_;
};

// One side of an operation, set up and ready: run() is timed, beforeEach() (untimed) puts the state
// back before every run. Set-up does not run the operation itself: the first run of the process is
// measured as what an operator sees the first time.
struct Case {
    std::function<void()> run;
    std::function<void()> beforeEach = {};
    qint64 rows = 0;
    // When given, the rows are counted after the runs instead.
    std::function<qint64()> countRows = {};
    // Anything the run needs kept alive for the process.
    std::shared_ptr<void> keep = {};
};

struct Operation {
    QString name;
    double timeTarget = 0;   // program ≤ timeTarget × bare (median); 0: no target
    double memoryTarget = 0; // peak memory, program ≤ memoryTarget × bare; 0: no target
    QString note = {};       // shown beside the target
    int runs = 0;            // timed runs per side unless --runs or --quick says; 0: the run's default
    std::function<Case(Env&)> program = {};
    std::function<Case(Env&)> bare = {};
    // A whole-process operation instead: executables beside the benchmark, started with
    // "--appdir DIR" and TAZUVE_BENCH_T0 (steady clock, ns) in the environment; each prints one
    // "RESULT ns=<elapsed since T0> hwm=<KiB>" line.
    QString programExecutable = {};
    QString bareExecutable = {};
};

struct Registration {
    explicit Registration(Operation op);
};
const QList<Operation>& operations();

// For whole-process operations: nanoseconds of the steady clock, and this process's VmHWM in KiB.
qint64 steadyNs();
qint64 peakMemoryKiB();

// The benchmark's command line; returns the process's exit code.
int main(int argc, char** argv);

} // namespace bench
