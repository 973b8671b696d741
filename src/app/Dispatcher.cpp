#include "app/Dispatcher.h"

#include "ui/Permission.h"
#include "ui/AppContext.h"

#include <QDialog>

QString notInstalledNote() {
    return QStringLiteral("该功能尚未安装。");
}

void Dispatcher::setModule(const QString& functionName, std::function<bool()> prepare, QDialog* window) {
    modules_.insert(functionName, Module{std::move(prepare), window, {}});
}

void Dispatcher::setModule(const QString& functionName, std::function<bool()> prepare,
                           std::function<QDialog*()> window) {
    modules_.insert(functionName, Module{std::move(prepare), nullptr, std::move(window)});
}

bool Dispatcher::open(const QString& functionName) {
    if (!CheckPermission(ctx_, functionName)) return false;
    const auto it = modules_.find(functionName);
    if (it != modules_.end() && !it->window && it->make) it->window = it->make();
    if (it == modules_.end() || !it->window) {
        ctx_.messages.success(notInstalledNote());
        return false;
    }
    const Module m = *it;
    if (m.prepare && !m.prepare()) return false;
    ctx_.modal.exec(*m.window);
    return true;
}
