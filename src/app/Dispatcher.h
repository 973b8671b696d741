#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>

class QDialog;
struct AppContext;

// The gated commands: each passes the permission gate, then its module's preparation, then its
// window is shown modally. Modules register themselves here, so every entry that names the same
// function (menu, outlook bar, toolbar) runs exactly the same code.
class Dispatcher {
public:
    explicit Dispatcher(AppContext& ctx) : ctx_(ctx) {}

    // prepare() returns false when the window must not be shown (its dataset failed to open, say).
    void setModule(const QString& functionName, std::function<bool()> prepare, QDialog* window);
    // The same with a window made on the first opening that passes the gate.
    void setModule(const QString& functionName, std::function<bool()> prepare,
                   std::function<QDialog*()> window);
    bool hasModule(const QString& functionName) const { return modules_.contains(functionName); }

    // Gate, preparation, modal window. False when refused, not prepared or not installed.
    bool open(const QString& functionName);

private:
    struct Module {
        std::function<bool()> prepare;
        QPointer<QDialog> window;
        std::function<QDialog*()> make;
    };
    AppContext& ctx_;
    QHash<QString, Module> modules_;
};

// Shown for a command whose module is not part of this installation.
QString notInstalledNote();
