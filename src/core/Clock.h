#pragma once

#include <QDate>
#include <QDateTime>

// "Today" for the whole program; tests substitute a fixed day.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const { return QDate::currentDate(); }
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};

class FixedClock : public Clock {
public:
    explicit FixedClock(QDate day) : day_(day) {}
    void setToday(QDate day) { day_ = day; }
    // Moves the time of day on (a wait runs out without a test sleeping through it).
    void advance(qint64 seconds) { seconds_ += seconds; }
    QDate today() const override { return day_; }
    QDateTime now() const override {
        // Worked out on the day and the time of day: one local time made, not three.
        const qint64 s = 9 * 3600 + 30 * 60 + seconds_;
        const qint64 days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
        return QDateTime(day_.addDays(days), QTime::fromMSecsSinceStartOfDay(int(s - days * 86400) * 1000));
    }

private:
    QDate day_;
    qint64 seconds_ = 0;
};
