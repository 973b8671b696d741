#pragma once

#include <QStringList>

class QApplication;
class Clock;
class Messages;
class Shell;

// The whole run: splash, data module, windows, settings, sign-in, message loop.
int runProgram(QApplication& app);
// The same with the given arguments, and the messages shown before any window exists going to
// messages. A database that cannot be opened ends the run with a non-zero result. A given clock
// stands for the system's (the guide's pictures are taken on a fixed day).
int runProgram(QApplication& app, const QStringList& arguments, Messages& messages, Clock* clock = nullptr);
