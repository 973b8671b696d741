#include "ui/ProgressHost.h"

bool QuietProgressHost::run(const Job&, const std::function<void(Progress&)>& work) {
    try {
        work(Progress::none());
    } catch (const Cancelled&) {
        return false;
    }
    return true;
}

QStringList RecordingProgressHost::Run::texts() const {
    QStringList out;
    for (const Stage& s : stages)
        out << s.text;
    return out;
}

namespace {

class Recorder : public Progress {
public:
    Recorder(RecordingProgressHost::Run& run, int stopAt) : run_(run), stopAt_(stopAt) {
        cancellable_ = run.job.cancellable;
        run_.stages.append({run.job.text, cancellable_});
    }
    void step(const QString& text) override { run_.stages.append({text, cancellable_}); }
    void share(qint64 done, qint64 total) override {
        if (total <= 0) return;
        const int percent = int(qBound<qint64>(0, done, total) * 100 / total);
        if (run_.percents.isEmpty() || run_.percents.last() != percent) run_.percents.append(percent);
    }
    bool cancelled() override {
        if (cancellable_ && stopAt_ >= 0 && run_.lastPercent() >= stopAt_) run_.stopped = true;
        return run_.stopped;
    }
    void allowCancel(bool allowed) override {
        // Work started without 取消 never gets one.
        allowed = allowed && run_.job.cancellable;
        if (allowed == cancellable_) return;
        cancellable_ = allowed;
        // The stage goes on, with or without 取消.
        run_.stages.append({run_.stages.isEmpty() ? QString() : run_.stages.last().text, allowed});
    }

private:
    RecordingProgressHost::Run& run_;
    int stopAt_;
    bool cancellable_ = true;
};

} // namespace

bool RecordingProgressHost::run(const Job& job, const std::function<void(Progress&)>& work) {
    runs.append(Run{job, {}, {}, false});
    // The run is told by index: the work may itself start runs that grow the list.
    const qsizetype at = runs.size() - 1;
    Run current = runs.at(at);
    bool done = true;
    {
        Recorder r(current, stopAtPercent);
        try {
            work(r);
        } catch (const Cancelled&) {
            done = false;
        } catch (...) {
            runs[at] = current;
            throw;
        }
    }
    runs[at] = current;
    return done;
}
