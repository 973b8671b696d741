#include "Shots.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <cstdio>

namespace {
// A window gets this long to appear, this long to settle (painted, framed) once shown, and at most
// this long to become the active window.
constexpr int kAppearMs = 8000;
constexpr int kSettleMs = 700;
constexpr int kActiveMs = 4000;
} // namespace

ShotWalk::ShotWalk(QString outFolder) : out_(std::move(outFolder)) {
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

void ShotWalk::act(const QString& scene, std::function<void()> action) {
    steps_.append({Step::Act, scene, {}, {}, std::move(action)});
}
void ShotWalk::waitFor(const QString& scene, const QString& window) {
    steps_.append({Step::Wait, scene, window, {}, {}});
}
void ShotWalk::shoot(const QString& scene, const QString& window, const QString& file) {
    steps_.append({Step::Shoot, scene, window, file, {}});
}
void ShotWalk::close(const QString& scene, const QString& window) {
    steps_.append({Step::Close, scene, window, {}, {}});
}

void ShotWalk::start() {
    // The pointer stays in the screen's lower left corner, away from anything it could
    // light up: the screen's centre, where it starts, lies on some window's box or button.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        QCursor::setPos(screen, r.left(), r.bottom());
    }
    waiting_.start();
    timer_.start();
}

QWidget* ShotWalk::window(const QString& objectName) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible()) return w;
    return nullptr;
}

bool ShotWalk::inSkipped(const QString& scene) const {
    for (const QString& f : failedScenes_)
        if (scene == f || scene.startsWith(f + QLatin1Char('/'))) return true;
    return false;
}

// Runs from the timer, also inside the modal windows' own loops; actions that open a modal window
// are posted, so that the walk never waits inside one of its own steps.
void ShotWalk::tick() {
    while (at_ < steps_.size() && inSkipped(steps_[at_].scene))
        ++at_;
    if (at_ >= steps_.size()) return finish();
    const Step& s = steps_[at_];
    switch (s.kind) {
    case Step::Act:
        QTimer::singleShot(0, qApp, s.action);
        break;
    case Step::Wait:
        if (!window(s.window)) {
            if (waiting_.elapsed() < kAppearMs) return;
            std::fprintf(stderr, "skipped %s: no window %s\n", qPrintable(s.scene), qPrintable(s.window));
            skipped << s.scene;
            failedScenes_ << s.scene;
            waiting_.start();
            return;
        }
        // Settled, and active: the window manager gives a new window the focus a moment after it
        // shows, and a box with the focus looks different.
        if (waiting_.elapsed() < kSettleMs) return;
        if (!window(s.window)->isActiveWindow() && waiting_.elapsed() < kActiveMs) return;
        break;
    case Step::Shoot: {
        const QString path = out_ + QLatin1Char('/') + s.file;
        if (shoot(window(s.window), path))
            written << path;
        else {
            std::fprintf(stderr, "could not take %s\n", qPrintable(path));
            failedWrites_ << path;
        }
        break;
    }
    case Step::Close:
        if (QWidget* w = window(s.window)) {
            if (auto* d = qobject_cast<QDialog*>(w))
                QTimer::singleShot(0, d, [d] { d->reject(); });
            else
                QTimer::singleShot(0, w, [w] { w->close(); });
        }
        break;
    }
    ++at_;
    waiting_.start();
}

// The picture as the screen shows it, with the window manager's frame: ImageMagick's import finds
// the frame from the X server itself (Qt does not always learn the frame's size in time).
bool ShotWalk::shoot(QWidget* w, const QString& path) {
    if (!w) return false;
    QFile::remove(path);
    const int rc =
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-frame"), QStringLiteral("-window"),
                                                     QString::number(w->winId()), path});
    return rc == 0 && QFileInfo(path).size() > 0;
}

void ShotWalk::finish() {
    timer_.stop();
    for (const QString& f : written)
        std::printf("%s\n", qPrintable(f));
    std::fflush(stdout);
    QApplication::exit(failedWrites_.isEmpty() ? 0 : 1);
}
