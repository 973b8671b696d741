#include "app/PasswordWait.h"

#include "core/Clock.h"

#include <QLabel>
#include <QPushButton>

PasswordWait::PasswordWait(Clock& clock, QPushButton* button, QLabel* label, QObject* parent)
    : QObject(parent), clock_(clock), button_(button), label_(label) {
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &PasswordWait::tick);
    label_->setStyleSheet(QStringLiteral("color: #b00000;"));
    // The line is kept when empty, so that the fixed window does not change its size.
    label_->setMinimumHeight(label_->fontMetrics().height());
    label_->setAlignment(Qt::AlignCenter);
}

QString PasswordWait::text(int seconds) {
    return QStringLiteral("密码错误次数过多，请等待 %1 秒后再试。").arg(seconds);
}

void PasswordWait::start(int seconds) {
    until_ = clock_.now().addSecs(qMax(0, seconds));
    if (seconds > 0) timer_.start();
    tick();
}

void PasswordWait::tick() {
    const qint64 left = clock_.now().secsTo(until_);
    if (left <= 0) {
        timer_.stop();
        label_->clear();
        button_->setEnabled(true);
        return;
    }
    button_->setEnabled(false);
    label_->setText(text(int(left)));
}
