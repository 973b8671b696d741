#include "core/Progress.h"

const char* Cancelled::what() const noexcept {
    return "cancelled";
}

namespace {

class NoProgress : public Progress {
public:
    void step(const QString&) override {}
    void share(qint64, qint64) override {}
    bool cancelled() override { return false; }
    void allowCancel(bool) override {}
    bool watched() const override { return false; }
};

} // namespace

Progress& Progress::none() {
    // Holds no state, so one serves every thread.
    static NoProgress none;
    return none;
}

void ProgressPart::share(qint64 done, qint64 total) {
    if (total <= 0) {
        whole_.share(0, 0);
        return;
    }
    constexpr qint64 kWhole = 1'000'000;
    const double part = double(qBound<qint64>(0, done, total)) / double(total);
    whole_.share(qint64((from_ + (to_ - from_) * part) * kWhole), kWhole);
}
