#include "tools/devsim/DemoWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <ctime>
#include <unistd.h>

namespace DemoWindow {

namespace {

const QString WindowProgram = QStringLiteral("ostrel-programmer");
const QString HelperName = QStringLiteral("libostrel_parity_preload.so");
const QString InstalledHelperFolder = QStringLiteral("../lib/ostrel-programmer/demo");
constexpr int PollMs = 100;
constexpr int CloseWaitMs = 5000;

} // namespace

QString defaultLinkPath()
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isWritable())
        folder = QDir::tempPath() + QStringLiteral("/ostrel-devsim-%1").arg(::getuid());
    else
        folder += QStringLiteral("/ostrel-devsim");
    return folder + QStringLiteral("/ttyDEV");
}

QString parityHelperPath()
{
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString &candidate :
         {here.filePath(HelperName), here.filePath(InstalledHelperFolder + u'/' + HelperName)}) {
        if (QFileInfo::exists(candidate))
            return QFileInfo(candidate).canonicalFilePath();
    }
    return {};
}

int run(const QString &port, const sigset_t &stopSignals, QString *error)
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(WindowProgram);
    const QString helper = parityHelperPath();
    if (!QFileInfo(program).isExecutable() || helper.isEmpty()) {
        *error = QCoreApplication::translate("Devsim",
                                             "the window needs %1 and %2 beside this program")
                     .arg(WindowProgram, HelperName);
        return 1;
    }

    // The loader splits its preload list at blanks and colons, so a folder with either in its
    // name (an unpacked "Ostrel tools" folder) reaches the helper through a link.
    QTemporaryDir linkFolder(QStringLiteral("/tmp/ostrel-devsim-XXXXXX"));
    QString preloaded = helper;
    if (helper.contains(u' ') || helper.contains(u':')) {
        preloaded = linkFolder.filePath(HelperName);
        if (!linkFolder.isValid() || !QFile::link(helper, preloaded)) {
            *error = QCoreApplication::translate("Devsim", "cannot link the helper %1 to %2")
                         .arg(helper, preloaded);
            return 1;
        }
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString preload = environment.value(QStringLiteral("LD_PRELOAD"));
    environment.insert(QStringLiteral("LD_PRELOAD"),
                       preload.isEmpty() ? preloaded : preloaded + u':' + preload);
    QProcess window;
    window.setProcessEnvironment(environment);
    // A blocked mask survives exec: the window would never see Ctrl+C or a request to end, and
    // could not close the normal way (stopping its operation, saving its settings).
    window.setChildProcessModifier([] {
        sigset_t none;
        sigemptyset(&none);
        pthread_sigmask(SIG_SETMASK, &none, nullptr);
    });
    window.setProcessChannelMode(QProcess::ForwardedChannels);
    window.start(program, {QStringLiteral("--port"), port});
    if (!window.waitForStarted()) {
        *error = QStringLiteral("%1: %2").arg(program, window.errorString());
        return 1;
    }

    // Ctrl+C or a stop request closes the window the way its close box does; otherwise the
    // demonstration lasts as long as the window does.
    const timespec noWait{0, 0};
    while (!window.waitForFinished(PollMs)) {
        if (::sigtimedwait(&stopSignals, nullptr, &noWait) > 0) {
            window.terminate();
            if (!window.waitForFinished(CloseWaitMs))
                window.kill();
            window.waitForFinished();
            break;
        }
    }
    return window.exitStatus() == QProcess::NormalExit ? window.exitCode() : 1;
}

} // namespace DemoWindow
