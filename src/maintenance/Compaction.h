#pragma once

#include "core/Progress.h"

#include <QString>
#include <functional>

struct AppContext;

namespace compaction {

// The points the compaction passes, in order; a test can end the process at each.
enum class Step { LeftoverRemoved, Exporting, Exported, Checked, Swapped, Reopened };

struct Outcome {
    enum class Kind { Done, Busy, Failed };
    Kind kind = Kind::Done;
    QString reason; // why it failed (Failed)
};

// Rewrites the data file into a compact copy (tazuve1.ktd beside it, an earlier one removed
// first) with the engine's export, checks the copy on its own (integrity, our id, every table,
// the same rows as the data file) and renames it over the data file in one step. Expects the
// shared connection closed; opens it again in every case. The data file is either the old one
// or the checked copy, whenever the process ends. onStep, when given, is called at each step;
// while the copy is written it is called now and then with Step::Exporting. The progress may stop
// the work until the copy has been checked (Cancelled: the copy removed, the connection open on
// the unchanged file); the swap is never cut short.
Outcome run(AppContext& ctx, const std::function<void(Step)>& onStep = {},
            Progress& progress = Progress::none());

// The fixed message of a compaction that could not run (another program holding the file).
QString failedMessage();

} // namespace compaction
