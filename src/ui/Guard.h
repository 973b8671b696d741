#pragma once

#include "data/DbError.h"
#include "ui/Messages.h"

#include <functional>

// Runs an operation; an engine refusal ends it with the engine's text in a message box.
// Returns false when it was refused.
inline bool guarded(Messages& messages, const std::function<void()>& op) {
    try {
        op();
        return true;
    } catch (const DbError& e) {
        messages.error(QStringLiteral("提示信息"), e.message());
        return false;
    }
}
