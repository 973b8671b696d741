#pragma once

// How screen readers and automation read the program's controls, installed once.
namespace accessibility {

// A pick list is read by its caption (its accessible name, or the label that is its buddy), its
// choice as its value; Qt on Linux would give the choice as its name, so that "所有班级" would
// stand where "班级名称：" is meant.
void install();

} // namespace accessibility
