#pragma once

#include <QString>

class QDialog;
class QLineEdit;
class QPushButton;

// The look the backup and restore windows share: a captioned box with its chooser button beside
// it, the action and cancel buttons below.
namespace fileboxwindow {

void build(QDialog* window, const QString& caption, QLineEdit* box, QPushButton* choose, QPushButton* action,
           QPushButton* cancel);

} // namespace fileboxwindow
