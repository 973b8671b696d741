#pragma once

#include "registers/ChildrenWindows.h"
#include "registers/RegisterWindows.h"

#include <memory>

class Shell;

// The module windows of the installation, made once for the run.
struct InstalledModules {
    explicit InstalledModules(AppContext& ctx) : registers(ctx), children(ctx) {}
    BasicRegisterWindows registers;
    ChildrenWindows children;
};

// Makes the module windows, wires them to one another and puts each module behind the gate.
// They must be installed before the input-method setting is applied.
std::unique_ptr<InstalledModules> installModules(Shell& shell);
