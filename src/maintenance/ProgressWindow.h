#pragma once

#include <QWidget>

class QLabel;

// The small window without border or title bar that stands in the middle of the screen while a
// whole-file operation works.
class TysgcForm : public QWidget {
    Q_OBJECT
public:
    explicit TysgcForm(QWidget* parent = nullptr);

    // Sets the title and the line of text, shows the window (not modal) and lets it paint before
    // the work starts.
    void showWith(const QString& title, const QString& text);
    // Paints the window again while the work goes on (no input is taken meanwhile).
    void keepPainted();

    QLabel* Panel1;
};
