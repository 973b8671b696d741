#pragma once

#include "accounts/OtherIncomeEntry.h"
#include "accounts/OtherIncomeItems.h"
#include "accounts/OtherIncomeList.h"

#include <memory>

// The windows of other income and expense, created once for the run.
struct OtherIncomeWindows {
    explicit OtherIncomeWindows(AppContext& ctx)
        : szxm(std::make_unique<TszxmForm>(ctx)), qtszs(std::make_unique<TqtszsForm>(ctx, *szxm)),
          qtszjl(std::make_unique<TqtszjlForm>(ctx, *qtszs)) {}

    std::unique_ptr<TszxmForm> szxm;     // items
    std::unique_ptr<TqtszsForm> qtszs;   // booking
    std::unique_ptr<TqtszjlForm> qtszjl; // bookings list
};
