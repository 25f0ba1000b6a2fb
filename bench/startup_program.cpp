// The program's own start-up, with the first-paint probe on its main window.
#include "app/Program.h"
#include "bench/FirstPaint.h"

#include <QWidget>

int main(int argc, char *argv[])
{
    FirstPaint probe;
    const int status = runProgram(
        argc, argv, [&probe](QWidget &mainForm) { mainForm.installEventFilter(&probe); });
    FirstPaint::printOwnPeak();
    return status;
}
