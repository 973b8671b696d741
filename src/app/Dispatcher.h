#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>

class QDialog;
struct AppContext;

// Every command of the main window, by its caption: each entry that names it (menu, outlook bar,
// toolbar) runs exactly the same code. A gated command passes the permission gate first (its
// caption is a function of the rights catalogue); then its preparation runs and its window is
// shown modally, or it runs an action of its own (the exit, the reminders).
class Dispatcher {
public:
    enum class Gate { Right, None };

    explicit Dispatcher(AppContext& ctx) : ctx_(ctx) {}

    // A command that shows a window, made at the first opening that passes the gate (window may
    // return a window that lives elsewhere). prepare() false keeps the window from showing (its
    // dataset failed to open, say); no prepare shows it as it is.
    void add(const QString& command, Gate gate, std::function<bool()> prepare,
             std::function<QDialog*()> window);
    // A command that runs an action.
    void add(const QString& command, Gate gate, std::function<void()> action);
    bool has(const QString& command) const { return commands_.contains(command); }
    // The gate of a command as registered; unregistered, Gate::Right for a function of the
    // catalogue and Gate::None for anything else.
    Gate gateOf(const QString& command) const;

    // Gate, preparation, modal window (or the action). False when refused, not prepared or not
    // installed (told).
    bool open(const QString& command);

private:
    struct Command {
        Gate gate = Gate::Right;
        std::function<bool()> prepare;
        std::function<QDialog*()> make;
        QPointer<QDialog> window;
        std::function<void()> action;
    };
    AppContext& ctx_;
    QHash<QString, Command> commands_;
};

// Shown for a command whose module is not part of this installation.
QString notInstalledNote();
