#pragma once

#include "accounts/SalaryEntry.h"
#include "accounts/SalaryList.h"

#include <memory>

// The salary windows, created once for the run. The payment window's salary-standard button opens
// a register window that the start-up code hands over (openStandards).
struct SalaryWindows {
    explicit SalaryWindows(AppContext& ctx)
        : jggzs(std::make_unique<TjggzsForm>(ctx)), jggzjl(std::make_unique<TjggzjlForm>(ctx, *jggzs)) {}

    std::unique_ptr<TjggzsForm> jggzs;   // payment
    std::unique_ptr<TjggzjlForm> jggzjl; // payments list
};
