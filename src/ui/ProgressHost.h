#pragma once

#include "core/Progress.h"

#include <QList>
#include <QString>
#include <functional>

// Runs long work with its progress shown. The work runs on the window thread and reports often;
// the program's host shows the progress window once the work has lasted about half a second (quick
// work shows nothing) and keeps the windows painting meanwhile. Tests record the progress instead
// and stop the work where they choose.
class ProgressHost {
public:
    struct Job {
        QString title; // the window's title: the function ("打印预览", "数据备份")
        QString text;  // the first stage ("正在生成报表…")
        // Whether 取消 is offered: only for work that leaves nothing half-done when it stops.
        bool cancellable = true;
    };

    virtual ~ProgressHost() = default;
    // Runs work; true when it came to its end, false when the operator stopped it (it threw
    // Cancelled). Any other exception passes on, the window gone.
    virtual bool run(const Job& job, const std::function<void(Progress&)>& work) = 0;
};

// Shows nothing and never stops the work: where no one watches (the benchmark).
class QuietProgressHost : public ProgressHost {
public:
    bool run(const Job& job, const std::function<void(Progress&)>& work) override;
};

// For tests: keeps what each run told; stops a run once its share reaches a mark, as an operator
// pressing 取消 there would (never while 取消 is withdrawn).
class RecordingProgressHost : public ProgressHost {
public:
    struct Stage {
        QString text;
        bool cancellable; // 取消 offered during the stage
    };
    struct Run {
        Job job;
        QList<Stage> stages; // the first one is the job's text
        QList<int> percents; // each known share in whole per cent, as often as it changed
        bool stopped = false;
        // The last share told, in per cent (-1: none known).
        int lastPercent() const { return percents.isEmpty() ? -1 : percents.last(); }
        QStringList texts() const;
    };

    bool run(const Job& job, const std::function<void(Progress&)>& work) override;

    // The share in per cent at which the next runs are stopped; -1: never.
    int stopAtPercent = -1;
    QList<Run> runs;
    const Run& last() const { return runs.last(); }
};
