#include "app/Dispatcher.h"

#include "data/Catalogue.h"
#include "ui/AppContext.h"
#include "ui/Permission.h"

#include <QDialog>

QString notInstalledNote() {
    return QStringLiteral("该功能尚未安装。");
}

void Dispatcher::add(const QString& command, Gate gate, std::function<bool()> prepare,
                     std::function<QDialog*()> window) {
    commands_.insert(command, Command{gate, std::move(prepare), std::move(window), nullptr, {}});
}

void Dispatcher::add(const QString& command, Gate gate, std::function<void()> action) {
    commands_.insert(command, Command{gate, {}, {}, nullptr, std::move(action)});
}

Dispatcher::Gate Dispatcher::gateOf(const QString& command) const {
    const auto it = commands_.constFind(command);
    if (it != commands_.constEnd()) return it->gate;
    return catalogue::find(command) ? Gate::Right : Gate::None;
}

bool Dispatcher::open(const QString& command) {
    // What carries a right is always asked for, whatever was registered under its name.
    // A command that shares another function's right asks the gate for that one.
    const catalogue::Function* right = catalogue::rightFor(command);
    const bool gated = gateOf(command) == Gate::Right || right;
    if (gated && !CheckPermission(ctx_, right ? right->name : command)) return false;
    const auto it = commands_.find(command);
    if (it == commands_.end() || (!it->action && !it->make)) {
        ctx_.messages.success(notInstalledNote());
        return false;
    }
    if (it->action) {
        const std::function<void()> action = it->action;
        action();
        return true;
    }
    if (!it->window) it->window = it->make();
    if (!it->window) {
        ctx_.messages.success(notInstalledNote());
        return false;
    }
    const Command c = *it;
    if (c.prepare && !c.prepare()) return false;
    ctx_.modal.exec(*c.window);
    return true;
}
