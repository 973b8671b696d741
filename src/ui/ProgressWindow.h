#pragma once

#include "ui/ProgressHost.h"

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

// The small window without border or title bar that stands over the program while long work runs:
// one raised panel with the stage and its share ("正在生成报表… 35%"), a bar, and 取消 where the
// work may stop. It blocks the other windows' input while it shows; they keep painting.
class TysgcForm : public QWidget {
    Q_OBJECT
public:
    explicit TysgcForm(QWidget* parent = nullptr);

    // The title, the stage and whether 取消 is there at all.
    void prepare(const QString& title, const QString& text, bool cancellable);
    // The stage and its share in per cent (-1: not known, the bar runs to and fro).
    void showStage(const QString& text, int percent);
    // 取消 pressed, or withdrawn while the work must not be cut short.
    void setCancelEnabled(bool enabled);
    bool cancelRequested() const { return cancelRequested_; }

    // Centred over the window the work was started from (or the screen), shown and painted.
    void showOver(QWidget* window);

    // The line the panel shows for a stage at a share.
    static QString lineFor(const QString& text, int percent);

    QLabel* Panel1;
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn1; // 取消

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void requestCancel();
    bool cancelRequested_ = false;
};

// The program's host: the work runs at once; the window shows once it has lasted showAfterMs and
// is drawn again at most every repaintMs, when the work reports. Work that a run starts inside
// another run shows in the outer run's window.
class WindowProgressHost : public ProgressHost {
public:
    // elapsed: milliseconds since some fixed point (tests move it on by hand); a steady clock
    // when not given.
    explicit WindowProgressHost(std::function<qint64()> elapsed = {});
    ~WindowProgressHost() override;

    bool run(const Job& job, const std::function<void(Progress&)>& work) override;

    // The window of the run going on, or null when none shows.
    TysgcForm* window() const;

    int showAfterMs = 500;
    int repaintMs = 40;

private:
    class Shown;
    friend class Shown;
    qint64 now() const;
    std::function<qint64()> elapsed_;
    QElapsedTimer clock_;
    Shown* active_ = nullptr;
};
