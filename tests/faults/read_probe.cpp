// Presses Read on the given port in an offscreen window and prints the message it ends with.
#include "OstrelApplication.h"
#include "uMsgBox.h"
#include "uOstrelSetting.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PORT\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    OstrelApplication app(argc, argv);
    QTemporaryDir dir;
    TfmOstrelSetting form(nullptr, dir.filePath("probe.ini"));
    TfmMsgBox box(&form);
    fmMsgBox = &box;
    form.findChild<QComboBox *>(QStringLiteral("cbPort"))
        ->setEditText(QString::fromLocal8Bit(argv[1]));

    QString message;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (box.isVisible()) {
            message = box.text();
            box.findChild<QPushButton *>(QStringLiteral("btOk"))->click();
        }
    });
    answer.start(20);
    form.btReadClick();
    std::printf("%s\n", qPrintable(message));
    fmMsgBox = nullptr;
    return 0;
}
