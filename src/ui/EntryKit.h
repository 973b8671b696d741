#pragma once

#include <QString>
#include <QStringList>
#include <utility>

class QWidget;
class QLabel;
class QLineEdit;
class Messages;
class DateEdit;
class CurrencyEdit;
class QComboBox;
class QPlainTextEdit;
class QToolButton;
class QPushButton;

namespace entry {

// Entry-window behaviour for every input below window: Enter moves to the next field (except in
// multi-line fields), and the focused field is shown aqua with blue text. Enter and Tab follow the
// order in which the window is read (installFocusOrder).
void installEnterAsTab(QWidget* window);
void installHighlight(QWidget* window);
// Tab and Enter go through the controls of window in the order the operator reads them: its
// layouts from the top, a grid row by row and each row from the left, a panel beside the fields
// before or after them as it stands, pages in turn. Made again at every showing, so that the
// order of creation never matters.
void installFocusOrder(QWidget* window);
void orderFocus(QWidget* window);
inline void install(QWidget* window) {
    installEnterAsTab(window);
    installHighlight(window);
}

// A widget with its object name set, as the windows are built.
template <typename W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
// A pick list (no typing) holding entries, nothing selected.
QComboBox* pickList(QWidget* parent, const char* name, const QStringList& entries = {});
// A remark box of the given height in lines; Tab leaves it (Enter makes a new line).
QPlainTextEdit* memo(QWidget* parent, const char* name, int lines = 4);
// The small "…" button beside a pick list that opens the register behind it; hint is its tooltip
// and accessible name. It takes no focus, so Enter and Tab pass it by.
QToolButton* settingButton(QWidget* parent, const char* name, const QString& hint);
// The "确定" and "取消" buttons of a small window (BitBtn1, BitBtn2, with the style's pictures).
// Pressed on purpose only, so that Enter moves between the boxes; with okIsDefault Enter anywhere
// presses "确定" instead.
std::pair<QPushButton*, QPushButton*> okCancel(QWidget* window, bool okIsDefault = false);

// A password box: every typed character is shown as "*", whatever the style would draw.
void passwordBox(QLineEdit* edit);

// Makes label the caption of field (buddy and accessible name) and returns the label.
QLabel* caption(QLabel* label, QWidget* field);

// Refuses an invalid date with a clear message naming the field; the focus goes to it.
bool checkDate(Messages& messages, DateEdit* edit, const QString& caption);
bool checkAmount(Messages& messages, CurrencyEdit* edit, const QString& caption);
// A date that must be given (a booking's date): empty is refused as well as a wrong date.
bool checkRequiredDate(Messages& messages, DateEdit* edit, const QString& caption);

// Selects the entry equal to text in a pick list. A text that is not in the list is shown as an
// entry of its own (until the next call), so that a stored value is kept unless another is
// picked; an empty text selects nothing.
void selectStored(QComboBox* box, const QString& text);
// Fills a pick list again with entries, what it showed still chosen (an entry no longer among
// them is kept as in selectStored); no selection change is signalled.
void refill(QComboBox* box, const QStringList& entries);

// The longest text a box of the window takes: a one-line box 100 characters unless set
// otherwise, a multi-line box 4000.
void setLimit(QWidget* box, int characters);
int limitOf(const QWidget* box);
// Every text box of window within its limit: else the message names the box, the focus goes to
// it and the result is false (nothing is cut without a word).
bool withinLimits(Messages& messages, QWidget* window);

// Stored form of a text: leading and trailing spaces removed.
inline QString stored(const QString& s) {
    return s.trimmed();
}

} // namespace entry
