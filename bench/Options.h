#pragma once

#include "Generator.h"

#include <QList>
#include <QString>
#include <QStringList>

// The benchmark's command line, shared by the driver and the processes it starts for each side.
namespace bench {

struct Options {
    QList<Sizes> sizes;
    int runs = 10;  // warm runs per side
    int rounds = 5; // processes per side, in turns with the other side; each gives one first run
    bool runsGiven = false;
    QString only;
    QString workdir;
    QString generateInto;
    bool quick = false;
    bool list = false;
    // A side's own process: the operation, "program" or "bare", the installation.
    QString child;
    QString side;
    QString appDir;
};

void usage();
// False when the arguments make no sense.
bool parse(const QStringList& args, Options& o);
// The arguments that give a side's process the same sizes.
QStringList sizeArgs(const Sizes& s);

} // namespace bench
