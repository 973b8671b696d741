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
    QDate today() const override { return day_; }
    QDateTime now() const override { return QDateTime(day_, QTime(9, 30)); }

private:
    QDate day_;
};
