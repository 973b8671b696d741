#include "app/Startup.h"

#include <QApplication>

int runProgram(QApplication& app) {
    app.setApplicationDisplayName(QStringLiteral("Vetrio幼儿园管理系统"));
    return 0;
}
