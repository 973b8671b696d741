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
    QDateTime now() const override { return QDateTime(day_, QTime(9, 30)).addSecs(seconds_); }

private:
    QDate day_;
    qint64 seconds_ = 0;
};
