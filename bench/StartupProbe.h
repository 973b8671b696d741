#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

// For the start-up measurement: waits until the window named `window` has been painted for the
// first time, then prints "RESULT ns=<since TAZUVE_BENCH_T0> hwm=<VmHWM KiB>" and ends the event
// loop. TAZUVE_BENCH_T0 is the steady clock (ns) just before the benchmark started this process.
class FirstPaintProbe : public QObject {
public:
    explicit FirstPaintProbe(QString window) : window_(std::move(window)) {
        qApp->installEventFilter(this);
        // A start that never shows its window fails instead of hanging the benchmark.
        QTimer::singleShot(120000, qApp, [] { std::_Exit(3); });
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (!done_ && e->type() == QEvent::Paint && o->isWidgetType() && o->objectName() == window_ &&
            static_cast<QWidget*>(o)->isWindow()) {
            done_ = true;
            // After the whole window, children included, has been painted and flushed.
            QTimer::singleShot(0, qApp, [] {
                const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                       std::chrono::steady_clock::now().time_since_epoch())
                                       .count();
                const qint64 t0 = qEnvironmentVariable("TAZUVE_BENCH_T0").toLongLong();
                std::printf("RESULT hwm=%lld ns=%lld\n", peakKiB(), t0 > 0 ? now - t0 : 0);
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return false;
    }

    static qint64 peakKiB() {
        std::FILE* f = std::fopen("/proc/self/status", "r");
        if (!f) return 0;
        char line[256];
        long long kib = 0;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %lld", &kib) == 1) break;
        std::fclose(f);
        return kib;
    }

private:
    QString window_;
    bool done_ = false;
};
