#pragma once

#include "accounts/FeeEntry.h"
#include "accounts/FeeList.h"
#include "accounts/MealRefundForm.h"

#include <memory>

// The fee windows, created once for the run: the list, the fee desk and the meal-fee refund it opens.
struct FeeWindows {
    explicit FeeWindows(AppContext& ctx)
        : yesfs(std::make_unique<TyesfsForm>(ctx)), hsftf(std::make_unique<ThsftfForm>(ctx)),
          yesf(std::make_unique<TyesfForm>(ctx, *yesfs)) {
        yesf->setRefundWindow(hsftf.get());
    }

    std::unique_ptr<TyesfsForm> yesfs; // fee desk
    std::unique_ptr<ThsftfForm> hsftf; // meal-fee refund
    std::unique_ptr<TyesfForm> yesf;   // fee records list
};
