#pragma once

#include "accounts/FeeEntry.h"
#include "accounts/FeeList.h"

#include <memory>

// The fee windows, created once for the run: the list and the fee desk it opens.
struct FeeWindows {
    explicit FeeWindows(AppContext& ctx)
        : yesfs(std::make_unique<TyesfsForm>(ctx)), yesf(std::make_unique<TyesfForm>(ctx, *yesfs)) {}

    std::unique_ptr<TyesfsForm> yesfs; // fee desk
    std::unique_ptr<TyesfForm> yesf;   // fee records list
};
