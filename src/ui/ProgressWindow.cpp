#include "ui/ProgressWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TysgcForm::TysgcForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TysgcForm"));
    // Input to every other window waits while it shows: the work runs in their place.
    setWindowModality(Qt::ApplicationModal);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(2);
    Panel1 = new QLabel(frame);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    QFont f = Panel1->font();
    f.setPointSizeF(f.pointSizeF() * 1.25);
    Panel1->setFont(f);
    ProgressBar1 = new QProgressBar(frame);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // The share stands in the line above; the bar shows it at a glance.
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    BitBtn1 = new QPushButton(QStringLiteral("取消"), frame);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { requestCancel(); });

    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(24, 20, 24, 16);
    inner->setSpacing(12);
    inner->addWidget(Panel1);
    inner->addWidget(ProgressBar1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    inner->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    setMinimumWidth(360);
}

QString TysgcForm::lineFor(const QString& text, int percent) {
    return percent < 0 ? text : text + QStringLiteral(" %1%").arg(percent);
}

void TysgcForm::prepare(const QString& title, const QString& text, bool cancellable) {
    setWindowTitle(title);
    setAccessibleName(title);
    cancelRequested_ = false;
    BitBtn1->setVisible(cancellable);
    BitBtn1->setEnabled(cancellable);
    BitBtn1->setText(QStringLiteral("取消"));
    showStage(text, -1);
}

void TysgcForm::showStage(const QString& text, int percent) {
    const QString line = lineFor(text, percent);
    if (Panel1->text() != line) Panel1->setText(line);
    ProgressBar1->setAccessibleName(text);
    if (percent < 0) {
        // Not known: the bar runs to and fro.
        if (ProgressBar1->maximum() != 0) ProgressBar1->setRange(0, 0);
    } else {
        if (ProgressBar1->maximum() != 100) ProgressBar1->setRange(0, 100);
        ProgressBar1->setValue(percent);
    }
}

void TysgcForm::setCancelEnabled(bool enabled) {
    BitBtn1->setEnabled(enabled && !cancelRequested_);
}

void TysgcForm::requestCancel() {
    if (!BitBtn1->isVisible() || !BitBtn1->isEnabled()) return;
    cancelRequested_ = true;
    BitBtn1->setEnabled(false);
    BitBtn1->setText(QStringLiteral("正在取消…"));
}

void TysgcForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        requestCancel();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TysgcForm::closeEvent(QCloseEvent* e) {
    // It goes when the work ends; a close asked for meanwhile is a request to stop.
    requestCancel();
    e->ignore();
}

void TysgcForm::showOver(QWidget* window) {
    adjustSize();
    QRect area;
    if (window && window->isVisible() && !window->isMinimized())
        area = window->frameGeometry();
    else if (QScreen* screen =
                 window && window->screen() ? window->screen() : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid()) {
        QRect r = frameGeometry();
        r.moveCenter(area.center());
        move(r.topLeft());
    }
    show();
    raise();
    activateWindow();
}

// --- WindowProgressHost -----------------------------------------------------------------------

// One run's progress, shown in a window once the work has lasted long enough.
class WindowProgressHost::Shown : public Progress {
public:
    Shown(WindowProgressHost& host, const Job& job)
        : host_(host), title_(job.title), text_(job.text), offered_(job.cancellable),
          cancellable_(job.cancellable), origin_(QApplication::activeWindow()) {
        start_ = lastTurn_ = host_.now();
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~Shown() override {
        window_.reset();
        QApplication::restoreOverrideCursor();
    }

    void step(const QString& text) override {
        text_ = text;
        percent_ = -1;
        turn(true);
    }
    void share(qint64 done, qint64 total) override {
        const int percent = total > 0 ? int(qBound<qint64>(0, done, total) * 100 / total) : -1;
        const bool changed = percent != percent_;
        percent_ = percent;
        turn(changed);
    }
    bool cancelled() override {
        turn(false);
        if (cancellable_ && window_ && window_->cancelRequested()) stopped_ = true;
        return stopped_;
    }
    void allowCancel(bool allowed) override {
        cancellable_ = allowed && offered_;
        if (window_) window_->setCancelEnabled(cancellable_);
    }

    TysgcForm* window() const { return window_.get(); }
    bool mayStop() const { return cancellable_; }
    QString stage() const { return text_; }
    // Letting the windows paint: what runs now comes from an event, not from the work.
    bool turning() const { return turning_; }

private:
    // Shows the window once the work has lasted, draws it again now and then and lets every
    // window paint. Before the window is up no input is taken: a click would reach the window
    // whose work is running.
    void turn(bool changed) {
        const qint64 t = host_.now();
        if (!window_ && t - start_ >= host_.showAfterMs) {
            window_ = std::make_unique<TysgcForm>();
            window_->prepare(title_, text_, offered_);
            window_->setCancelEnabled(cancellable_);
            window_->showStage(text_, percent_);
            window_->showOver(origin_);
            lastTurn_ = t;
            processEvents(QEventLoop::AllEvents);
            return;
        }
        if (window_ && changed) window_->showStage(text_, percent_);
        if (t - lastTurn_ < host_.repaintMs) return;
        lastTurn_ = t;
        processEvents(window_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }

    void processEvents(QEventLoop::ProcessEventsFlags flags) {
        turning_ = true;
        QCoreApplication::processEvents(flags);
        turning_ = false;
    }

    WindowProgressHost& host_;
    QString title_, text_;
    const bool offered_;
    bool cancellable_;
    bool stopped_ = false;
    bool turning_ = false;
    int percent_ = -1;
    qint64 start_ = 0, lastTurn_ = 0;
    QWidget* origin_;
    std::unique_ptr<TysgcForm> window_;
};

WindowProgressHost::WindowProgressHost(std::function<qint64()> elapsed) : elapsed_(std::move(elapsed)) {
    clock_.start();
}

WindowProgressHost::~WindowProgressHost() = default;

qint64 WindowProgressHost::now() const {
    return elapsed_ ? elapsed_() : clock_.elapsed();
}

TysgcForm* WindowProgressHost::window() const {
    return active_ ? active_->window() : nullptr;
}

bool WindowProgressHost::run(const Job& job, const std::function<void(Progress&)>& work) {
    // Other work asked for by an event while the windows paint (a timer, a posted call) would run
    // in the middle of this work, inside its transaction: one long work at a time, the other is
    // not started.
    if (active_ && active_->turning()) return false;
    if (active_) {
        // Inside another run: its window tells this stage too; 取消 stays as the outer work has
        // it, unless this work may not stop.
        Shown& outer = *active_;
        const bool before = outer.mayStop();
        const QString stage = outer.stage();
        outer.step(job.text);
        if (!job.cancellable) outer.allowCancel(false);
        bool done = true;
        try {
            work(outer);
        } catch (const Cancelled&) {
            done = false;
        } catch (...) {
            outer.allowCancel(before);
            throw;
        }
        outer.allowCancel(before);
        outer.step(stage);
        return done;
    }
    Shown shown(*this, job);
    active_ = &shown;
    struct Leave {
        Shown*& active;
        ~Leave() { active = nullptr; }
    } leave{active_};
    try {
        work(shown);
    } catch (const Cancelled&) {
        return false;
    }
    return true;
}
