#pragma once

#include <QList>
#include <QString>

class QWidget;

// Every message box of the program goes through here, so tests can record them and script answers.
class Messages {
public:
    virtual ~Messages() = default;
    // Validation refusals and engine errors: error icon.
    virtual void error(const QString& title, const QString& text) = 0;
    // Success notes: exclamation icon.
    virtual void info(const QString& title, const QString& text) = 0;
    virtual void warning(const QString& title, const QString& text) = 0;
    // OK / Cancel with a question icon; true for OK.
    virtual bool question(const QString& title, const QString& text) = 0;

    // Shorthands for the system's fixed texts.
    void hint(const QString& text) { error(QStringLiteral("提示信息"), text); }
    void success(const QString& text) { info(QStringLiteral("提示信息"), text); }
    void forbidden(const QString& text) { error(QStringLiteral("操作禁止"), text); }
    bool confirmDelete() { return question(QStringLiteral("删除"), QStringLiteral("您确定删除本记录吗？")); }
};

class BoxMessages : public Messages {
public:
    void error(const QString& title, const QString& text) override;
    void info(const QString& title, const QString& text) override;
    void warning(const QString& title, const QString& text) override;
    bool question(const QString& title, const QString& text) override;
};

// For tests: keeps every message; questions take the scripted answers in turn (OK when none is left).
class RecordingMessages : public Messages {
public:
    struct Entry {
        QString kind; // "error", "info", "warning", "question"
        QString title;
        QString text;
    };
    void error(const QString& title, const QString& text) override { log.append({"error", title, text}); }
    void info(const QString& title, const QString& text) override { log.append({"info", title, text}); }
    void warning(const QString& title, const QString& text) override { log.append({"warning", title, text}); }
    bool question(const QString& title, const QString& text) override {
        log.append({"question", title, text});
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    QString lastText() const { return log.isEmpty() ? QString() : log.last().text; }
    QString lastTitle() const { return log.isEmpty() ? QString() : log.last().title; }
    QStringList texts() const {
        QStringList t;
        for (const Entry& e : log)
            t << e.text;
        return t;
    }
    void clear() { log.clear(); }

    QList<Entry> log;
    QList<bool> answers;
};
