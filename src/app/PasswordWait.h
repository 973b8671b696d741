#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

class Clock;
class QLabel;
class QPushButton;

// The wait after too many wrong passwords, in a sign-in window: its sign-in button disabled and
// a countdown under the boxes, kept up by a timer so that the window stays live (the operator may
// choose another operator, or close the program). When the wait is over the button comes back.
class PasswordWait : public QObject {
    Q_OBJECT
public:
    PasswordWait(Clock& clock, QPushButton* button, QLabel* label, QObject* parent = nullptr);

    // Starts a wait of that many seconds; 0 ends any wait at once.
    void start(int seconds);
    bool waiting() const { return timer_.isActive(); }
    // One step of the countdown (the timer's, every second): the label follows the clock.
    void tick();

    static QString text(int seconds);

private:
    Clock& clock_;
    QPushButton* button_;
    QLabel* label_;
    QTimer timer_;
    QDateTime until_;
};
