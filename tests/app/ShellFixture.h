#pragma once

#include "TestApp.h"

#include "app/LoginForm.h"
#include "app/MainForm.h"
#include "app/Shell.h"
#include "core/PasswordHash.h"

#include <QDialog>

// A temporary installation with the sign-in window and the desk made, as they are after a sign-in.
struct ShellApp {
    explicit ShellApp(QDate today = QDate(2024, 5, 17)) : t(today), shell(*t.ctx) { shell.desk(); }

    // An operator with its password and, per function, a right (yes, no, or NULL for a null value).
    void addOperator(const QString& name, const QString& pwd, const QVariantMap& rights = {}) {
        t.insert(QStringLiteral("操作人员"),
                 {{QStringLiteral("操作人员"), name}, {QStringLiteral("操作密码"), password::hash(pwd)}});
        for (auto it = rights.begin(); it != rights.end(); ++it)
            t.insert(QStringLiteral("工作人员操作权限"),
                     {{QStringLiteral("操作人员"), name},
                      {QStringLiteral("系统功能类别"), QStringLiteral("基本数据")},
                      {QStringLiteral("系统功能名称"), it.key()},
                      {QStringLiteral("操作权限"), it.value()}});
    }

    // A module window that records its showings.
    QDialog* addModule(const QString& function, int* prepared, bool prepareResult = true) {
        auto* w = new QDialog(shell.main.get());
        w->setObjectName(QStringLiteral("module:") + function);
        shell.addModule(
            function,
            [prepared, prepareResult] {
                ++*prepared;
                return prepareResult;
            },
            w);
        return w;
    }

    TestApp t;
    Shell shell;
};
