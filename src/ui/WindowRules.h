#pragma once

class QWidget;

// What every window of the run does, whoever made it, installed once for the application:
// - Enter on a focused push or tool button presses it, as Space does (a check box or a choice
//   keeps Enter for moving on to the next field);
// - screen readers read each control by its caption (accessibility::install);
// - a window never comes up larger than the screen it is shown on: a window that may be resized
//   is made smaller, and one whose content cannot shrink that far (a fixed-size window, a form
//   wider than the screen) shows its content in a scrolling area, the row of buttons at its foot
//   kept in view.
namespace windowrules {

void install();

// The fitting alone, for one window about to be shown.
void fitToScreen(QWidget* window);

} // namespace windowrules
