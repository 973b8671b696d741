#pragma once

#include "accounts/FeeEntry.h"
#include "accounts/FeeList.h"
#include "accounts/MealRefundForm.h"
#include "accounts/UnpaidList.h"

#include <memory>

// The fee windows, created once for the run: the list, the fee desk, and the meal-fee refund and
// the unpaid list it opens (whose double click opens the desk for the child).
struct FeeWindows {
    explicit FeeWindows(AppContext& ctx)
        : yesfs(std::make_unique<TyesfsForm>(ctx)), hsftf(std::make_unique<ThsftfForm>(ctx)),
          qfmd(std::make_unique<TqfmdForm>(ctx)), yesf(std::make_unique<TyesfForm>(ctx, *yesfs)) {
        yesf->setRefundWindow(hsftf.get());
        yesf->setUnpaidWindow(qfmd.get());
        qfmd->setDeskOpener([this, &ctx](const UnpaidChild& c) {
            if (yesfs->prepareFor(c.className, c.number, c.name, c.standard)) ctx.modal.exec(*yesfs);
        });
    }

    std::unique_ptr<TyesfsForm> yesfs; // fee desk
    std::unique_ptr<ThsftfForm> hsftf; // meal-fee refund
    std::unique_ptr<TqfmdForm> qfmd;   // who has not paid
    std::unique_ptr<TyesfForm> yesf;   // fee records list
};
