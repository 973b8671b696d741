#pragma once

#include <QList>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

// Shows a window modally. The program runs the dialog's own loop; tests run a scripted step instead.
class ModalHost {
public:
    virtual ~ModalHost() = default;
    virtual int exec(QDialog& dialog);
};

// For tests: each exec() shows the dialog, runs the next step on it and hides it again.
// The step drives the window (fill boxes, click buttons); the result is the dialog's result.
class ScriptedModalHost : public ModalHost {
public:
    using Step = std::function<void(QDialog&)>;
    int exec(QDialog& dialog) override;
    void then(Step s) { steps.append(std::move(s)); }

    QList<Step> steps;
    QStringList shown; // objectName of every dialog shown, in order
};

// File and folder choosers.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual QString openFile(QWidget* parent, const QString& caption, const QString& dir,
                             const QString& filters);
    // selectedFilter receives the filter the operator picked (may be null).
    virtual QString saveFile(QWidget* parent, const QString& caption, const QString& dir,
                             const QString& filters, QString* selectedFilter = nullptr);
    virtual QString folder(QWidget* parent, const QString& caption, const QString& dir);
};

class ScriptedFileChooser : public FileChooser {
public:
    QString openFile(QWidget*, const QString&, const QString& dir, const QString&) override {
        lastDir = dir;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString saveFile(QWidget*, const QString&, const QString& dir, const QString&, QString*) override {
        lastDir = dir;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString folder(QWidget*, const QString&, const QString& dir) override {
        lastDir = dir;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList answers;
    QString lastDir;
};
