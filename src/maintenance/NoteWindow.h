#pragma once

#include <QString>

class QDialog;
class QPlainTextEdit;
class QPushButton;

// The look the compaction and cleanup windows share: a read-only note in red above one button.
namespace notewindow {

void build(QDialog* window, QPlainTextEdit* note, const QString& text, QPushButton* button);

} // namespace notewindow
