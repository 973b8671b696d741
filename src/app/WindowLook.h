#pragma once

class QDialog;
class QWidget;

namespace look {

// A small fixed-size window with only a close box: its size is what its layout asks for.
void fixedDialog(QDialog* dialog);
// Puts a top-level window in the middle of the screen it is on.
void centreOnScreen(QWidget* window);

} // namespace look
