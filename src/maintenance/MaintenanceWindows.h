#pragma once

#include "maintenance/BackupWindow.h"
#include "maintenance/CleanupWindow.h"
#include "maintenance/CompactWindow.h"
#include "maintenance/FolderChooser.h"
#include "maintenance/NewOperatorWindow.h"
#include "maintenance/OpLogWindow.h"
#include "maintenance/OperatorsWindow.h"
#include "maintenance/RestoreWindow.h"

#include <memory>

// The windows of system maintenance, created once for the run and wired to the windows they open.
struct MaintenanceWindows {
    explicit MaintenanceWindows(AppContext& ctx)
        : gzrysingle(std::make_unique<TgzrysingleForm>(ctx)),
          czsz(std::make_unique<TczszForm>(ctx, *gzrysingle)),
          selctdirectory(std::make_unique<TselctdirectoryForm>(ctx.messages)),
          backup(std::make_unique<TbackupForm>(ctx, *selctdirectory)),
          restore(std::make_unique<TrestoreForm>(ctx)), sjys(std::make_unique<TsjysForm>(ctx)),
          sjql(std::make_unique<TsjqlForm>(ctx)), czrz(std::make_unique<TczrzForm>(ctx)) {}

    std::unique_ptr<TgzrysingleForm> gzrysingle;         // new operator
    std::unique_ptr<TczszForm> czsz;                     // operators and rights
    std::unique_ptr<TselctdirectoryForm> selctdirectory; // backup folder chooser
    std::unique_ptr<TbackupForm> backup;                 // manual backup
    std::unique_ptr<TrestoreForm> restore;               // restore
    std::unique_ptr<TsjysForm> sjys;                     // compaction
    std::unique_ptr<TsjqlForm> sjql;                     // cleanup
    std::unique_ptr<TczrzForm> czrz;                     // the operations log
};
