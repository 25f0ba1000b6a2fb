#pragma once

#include <functional>

class QWidget;

// The program from start to end: the application object, the main window, the message box and
// the event loop. beforeShow sees the main window just before it is first shown.
int runProgram(int &argc, char **argv, const std::function<void(QWidget &)> &beforeShow = {});
