#pragma once

#include "accounts/CommissionEntry.h"
#include "accounts/CommissionList.h"

#include <memory>

// The commission windows, created once for the run.
struct CommissionWindows {
    explicit CommissionWindows(AppContext& ctx)
        : zfyjs(std::make_unique<TzfyjsForm>(ctx)), zfyjjl(std::make_unique<TzfyjjlForm>(ctx, *zfyjs)) {}

    std::unique_ptr<TzfyjsForm> zfyjs;   // payment
    std::unique_ptr<TzfyjjlForm> zfyjjl; // payments list
};
