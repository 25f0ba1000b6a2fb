#pragma once

#include <functional>

class QWidget;

// The program from start to end: its options, the application object, the main window and the
// event loop. beforeShow sees the main window just before it is first shown. Returns the exit
// code.
int runProgram(int &argc, char **argv, const std::function<void(QWidget &)> &beforeShow = {});
