#pragma once

#include <QString>
#include <QtGlobal>
#include <exception>

// Thrown by long work that the operator stopped. The work leaves nothing half-done behind it: its
// transaction rolled back, the file it was writing removed.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override;
};

// What long work tells of itself while it runs (the stage it is at, how much of it is done), and
// how it learns that the operator wants it stopped. The work calls it often (a row, a page, a
// megabyte); whoever shows it decides how often that is worth drawing, and keeps the windows
// painting meanwhile.
class Progress {
public:
    virtual ~Progress() = default;

    // The stage the work has come to, as the operator reads it ("正在生成报表…").
    virtual void step(const QString& text) = 0;
    // How far the whole work has come: done of total. A total of 0 or less: not known (a single
    // statement of the engine that tells nothing until it ends).
    virtual void share(qint64 done, qint64 total) = 0;
    // Whether the operator has asked the work to stop. Work that cannot stop asks anyway now and
    // then: it keeps the windows painting.
    virtual bool cancelled() = 0;
    // Whether stopping is offered from here on. What must not be cut short (one file put in the
    // place of another) withdraws it before it starts.
    virtual void allowCancel(bool allowed) = 0;
    // Whether anyone watches: work that goes beside the window thread only so that the windows
    // paint meanwhile may as well run where it is called when no one does.
    virtual bool watched() const { return true; }

    // Throws Cancelled when the operator has asked to stop.
    void checkCancelled() {
        if (cancelled()) throw Cancelled();
    }

    // Goes nowhere and is never cancelled: for work that no one watches.
    static Progress& none();
};

// One part of a larger work: its shares are mapped into [from, to] (fractions of the whole), the
// rest passed on as it is.
class ProgressPart : public Progress {
public:
    ProgressPart(Progress& whole, double from, double to) : whole_(whole), from_(from), to_(to) {}

    void step(const QString& text) override { whole_.step(text); }
    void share(qint64 done, qint64 total) override;
    bool cancelled() override { return whole_.cancelled(); }
    void allowCancel(bool allowed) override { whole_.allowCancel(allowed); }
    bool watched() const override { return whole_.watched(); }

private:
    Progress& whole_;
    double from_, to_;
};
