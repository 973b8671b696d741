#pragma once

class QApplication;

// The whole run: splash, data module, windows, settings, sign-in, message loop.
int runProgram(QApplication& app);
