#pragma once

#include "accounts/LoanEntry.h"
#include "accounts/LoanList.h"

#include <memory>

// The loan register's windows, created once for the run.
struct LoanWindows {
    explicit LoanWindows(AppContext& ctx)
        : jddjs(std::make_unique<TjddjsForm>(ctx)), jddjjl(std::make_unique<TjddjjlForm>(ctx, *jddjs)) {}

    std::unique_ptr<TjddjsForm> jddjs;   // movement
    std::unique_ptr<TjddjjlForm> jddjjl; // register list
};
