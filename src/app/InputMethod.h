#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The operator's preferred input method: the text fields where Chinese is typed switch to it on focus.
namespace inputmethod {

// Switches the platform to the named input method.
using Switch = std::function<void(const QString& name)>;

// The input methods the platform offers (ibus engines, fcitx5 profile entries); empty without either.
QStringList installed();
// The platform's own switch (ibus or fcitx5 command, run without a shell); does nothing without either.
Switch platformSwitch();

// Output of "ibus list-engine" and the text of fcitx5's profile file, read into names.
QStringList parseIbusEngines(const QString& output);
QStringList parseFcitx5Profile(const QString& profile);

// Windows (by objectName) and the objectNames of their fields where Chinese text is typed.
const QHash<QString, QStringList>& chineseTextFields();

// Gives the named fields of window the preferred input method name (empty: no preference).
// When such a field gets the focus, switchTo is called with the name.
void applyInputMethod(QWidget* window, const QStringList& fieldObjectNames, const QString& name,
                      Switch switchTo = platformSwitch());
// Applies the name to the listed fields of every window in the table; other windows are left alone.
void applyToWindows(const QList<QWidget*>& windows, const QString& name, Switch switchTo = platformSwitch());

// The preference a field holds (empty when none).
QString preferredInputMethod(const QWidget* field);

} // namespace inputmethod
