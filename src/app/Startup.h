#pragma once

class QApplication;
class Shell;

// The whole run: splash, data module, windows, settings, sign-in, message loop.
int runProgram(QApplication& app);

// Where the modules of the installation join the shell: their windows are made and registered
// here, once, before the input-method setting is applied.
void installModules(Shell& shell);
