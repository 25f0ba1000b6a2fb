// Presses Read on the given port in an offscreen window and prints the message it ends with.
#include "app/MainWindow.h"
#include "app/MessageDialog.h"
#include "app/OstrelApplication.h"

#include <QComboBox>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <dlfcn.h>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PORT\n", argv[0]);
        return 2;
    }
    // The tests run it as another user, with a clean slate: the guard must have come along.
    if (::dlsym(RTLD_DEFAULT, "ostrel_real_port_guard_active") == nullptr) {
        std::fprintf(stderr, "the real-port guard is not loaded\n");
        return 3;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    OstrelApplication app(argc, argv);
    QTemporaryDir dir;
    MainWindow form(dir.filePath("probe.ini"));
    form.findChild<QComboBox *>(QStringLiteral("cbPort"))
        ->setEditText(QString::fromLocal8Bit(argv[1]));

    QString message;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        MessageDialog &box = form.messageDialog();
        if (box.isVisible()) {
            message = box.text();
            box.done(MessageDialog::OkResult);
        }
    });
    answer.start(20);
    // The read runs on a thread of its own; the message is answered meanwhile.
    QEventLoop loop;
    QObject::connect(&form, &MainWindow::operationFinished, &loop, &QEventLoop::quit);
    form.read();
    if (form.isBusy())
        loop.exec();
    std::printf("%s\n", qPrintable(message));
    return 0;
}
