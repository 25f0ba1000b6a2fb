// The toolkit's floor: a plain Qt window built from the same form, with none of the program.
#include "bench/FirstPaint.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

int main(int argc, char *argv[])
{
    FirstPaint probe;
    QApplication app(argc, argv);
    QWidget window;
    // The design's face, which the program's form is given before its widgets are made.
    window.setFont(QFont(QStringLiteral("Arial Narrow")));
    Ui::MainWindow ui;
    ui.setupUi(&window);
    window.move(534, 267);
    window.installEventFilter(&probe);
    window.show();
    const int status = app.exec();
    FirstPaint::printOwnPeak();
    return status;
}
