#pragma once

#include "daily/AttendanceForm.h"
#include "daily/AttendanceSheet.h"
#include "daily/DailyWorkEditor.h"
#include "daily/DailyWorkList.h"
#include "daily/ExaminationEntry.h"
#include "daily/ExaminationList.h"
#include "daily/ReminderSettings.h"
#include "daily/ReminderWindow.h"

#include <memory>

// The examination windows, created once for the run.
struct ExaminationWindows {
    explicit ExaminationWindows(AppContext& ctx)
        : yetjs(std::make_unique<TyetjsForm>(ctx)), yetjjl(std::make_unique<TyetjjlForm>(ctx, *yetjs)) {}

    std::unique_ptr<TyetjsForm> yetjs;   // examination entry
    std::unique_ptr<TyetjjlForm> yetjjl; // examination list
};

// The daily work windows, created once for the run.
struct DailyWorkWindows {
    explicit DailyWorkWindows(AppContext& ctx)
        : rcgzs(std::make_unique<TrcgzsForm>(ctx)), rcgz(std::make_unique<TrcgzForm>(ctx, *rcgzs)) {}

    std::unique_ptr<TrcgzsForm> rcgzs; // task editor
    std::unique_ptr<TrcgzForm> rcgz;   // daily work list
};

// The reminder windows, created once for the run.
struct ReminderWindows {
    explicit ReminderWindows(AppContext& ctx)
        : txsz(std::make_unique<TtxszForm>(ctx)), mrtx(std::make_unique<TmrtxForm>(ctx, *txsz)) {}

    std::unique_ptr<TtxszForm> txsz; // reminder settings
    std::unique_ptr<TmrtxForm> mrtx; // daily reminders
};

// The attendance windows, created once for the run: the morning window and the month sheet it opens.
struct AttendanceWindows {
    explicit AttendanceWindows(AppContext& ctx)
        : kqyb(std::make_unique<TkqybForm>(ctx)), yekq(std::make_unique<TyekqForm>(ctx, *kqyb)) {}

    std::unique_ptr<TkqybForm> kqyb; // month sheet
    std::unique_ptr<TyekqForm> yekq; // morning window
};
