#pragma once

#include <QString>

struct AppContext;

// The gate in front of every gated command: asks rights::allows for the operator of the session
// and shows a refusal titled "操作禁止" (an engine refusal with its own text).
bool CheckPermission(AppContext& ctx, const QString& functionName);
