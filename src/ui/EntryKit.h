#pragma once

#include <QString>

class QWidget;
class QLabel;
class QLineEdit;
class Messages;
class DateEdit;
class CurrencyEdit;

namespace entry {

// Entry-window behaviour for every input below window: Enter moves to the next field (except in
// multi-line fields), and the focused field is shown aqua with blue text.
void installEnterAsTab(QWidget* window);
void installHighlight(QWidget* window);
inline void install(QWidget* window) {
    installEnterAsTab(window);
    installHighlight(window);
}

// A password box: every typed character is shown as "*", whatever the style would draw.
void passwordBox(QLineEdit* edit);

// Makes label the caption of field (buddy and accessible name) and returns the label.
QLabel* caption(QLabel* label, QWidget* field);

// Refuses an invalid date with a clear message naming the field; the focus goes to it.
bool checkDate(Messages& messages, DateEdit* edit, const QString& caption);
bool checkAmount(Messages& messages, CurrencyEdit* edit, const QString& caption);

// Stored form of a text: leading and trailing spaces removed.
inline QString stored(const QString& s) {
    return s.trimmed();
}

} // namespace entry
