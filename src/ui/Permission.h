#pragma once

#include <QString>
#include <QStringList>

struct AppContext;

// The gate in front of every module: the super user always passes; any other operator only when
// its row of [工作人员操作权限] for the function says yes. A refusal is shown titled "操作禁止".
bool CheckPermission(AppContext& ctx, const QString& functionName);
