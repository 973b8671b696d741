#pragma once

#include <QWidget>

// The start-up picture: borderless, centred, on the screen until the first successful sign-in.
class TsplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TsplashForm(QWidget* parent = nullptr);

    // Shows the window and paints it at once, before the slow parts of the start-up run.
    void showNow();

    QWidget* Image1;
};
