#pragma once

#include "accounts/ChartDrawing.h"

#include <QString>
#include <memory>

// Finds and loads the charts module (accounts/charts): it lies beside the program, in the build
// folder as in the installation.
namespace chartmodule {

// tazuvell-charts.so in the program's own folder.
QString defaultFile();

struct Loaded {
    std::shared_ptr<yearcharts::ChartDrawing> drawing;
    // Why there is no drawing, as the charts window tells it (which file is missing).
    QString problem;
};
// The module is kept loaded to the end of the run once it was loaded.
Loaded load(const QString& file = defaultFile());

} // namespace chartmodule
