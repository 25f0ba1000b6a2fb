#include "Program.h"

#include "AppVersion.h"
#include "MainWindow.h"
#include "OstrelApplication.h"
#include "SettingsLocation.h"
#include "SignalCloser.h"
#include "Trace.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int UsageError = 2;
constexpr int NoDisplay = 1;
QString noDisplayText(const QString &reason)
{
    return QStringLiteral("no display to show the window on%1; on a machine without one, use the "
                          "command-line program ostrel-cli.")
        .arg(reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason));
}

QString programName(const char *argv0)
{
    return QFileInfo(QString::fromLocal8Bit(argv0)).fileName();
}

void printLine(std::FILE *stream, const QString &text)
{
    std::fprintf(stream, "%s\n", qPrintable(text));
}

// The arguments without Qt's own options (-platform offscreen, -style fusion...), which the
// application object takes for itself.
QStringList ownArguments(int argc, char **argv)
{
    static const QStringList withValue
        = {QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
           QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
           QStringLiteral("style"),           QStringLiteral("stylesheet"),
           QStringLiteral("display"),         QStringLiteral("geometry"),
           QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowtitle"),
           QStringLiteral("qwindowicon"),     QStringLiteral("session")};
    static const QStringList flags
        = {QStringLiteral("reverse"), QStringLiteral("nograb"), QStringLiteral("dograb"),
           QStringLiteral("sync"), QStringLiteral("widgetcount")};
    QStringList arguments{QString::fromLocal8Bit(argv[0])};
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const QString bare
            = argument.startsWith(QStringLiteral("--")) ? argument.mid(2) : argument.mid(1);
        if (argument.startsWith(u'-') && withValue.contains(bare)) {
            ++i;
            continue;
        }
        if (argument.startsWith(u'-') && flags.contains(bare))
            continue;
        arguments << argument;
    }
    return arguments;
}

// Where no display can be reached the platform plugin gives up with a fatal message; until the
// application object stands, that ends the program with one clear line instead.
QString g_programName;
QString g_platformComplaint;
QtMessageHandler g_previousHandler = nullptr;
void startupMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // The platform's first complaint says which display was tried and why it failed.
        const QString reason = g_platformComplaint.isEmpty() ? text.section(u'\n', 0, 0).trimmed()
                                                             : g_platformComplaint;
        printLine(stderr, g_programName + QStringLiteral(": ") + noDisplayText(reason));
        std::_Exit(NoDisplay);
    }
    // The platform's own complaints on the way there are folded into the line above.
    if (context.category && QByteArray(context.category).startsWith("qt.qpa")) {
        if (g_platformComplaint.isEmpty() && type != QtDebugMsg && type != QtInfoMsg)
            g_platformComplaint = text.section(u'\n', 0, 0).trimmed();
        return;
    }
    g_previousHandler(type, context, text);
}

} // namespace

int runProgram(int &argc, char **argv, const std::function<void(QWidget &)> &beforeShow)
{
#ifdef Q_OS_UNIX
    // Before anything is written: a file size limit then fails a write with EFBIG, which the
    // trace and the saving report, instead of ending the program with the settings lost.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    const QString name = programName(argv[0]);

    // The options are read before any display is needed, so --help works on any machine.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("%1: reads and writes the settings of an Ostrel-4.5 device over a serial "
                       "line.")
            .arg(OstrelApplication::title()));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show this help and end."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           QStringLiteral("Show the version and end."));
    const QCommandLineOption traceOption(
        QStringLiteral("trace"),
        QStringLiteral("Append a byte trace of every port opened, line setting applied, frame "
                       "sent and byte received to FILE, for support."),
        QStringLiteral("FILE"));
    parser.addOptions({helpOption, versionOption, traceOption});
    const bool parsed = parser.parse(ownArguments(argc, argv));
    if (!parsed || !parser.positionalArguments().isEmpty()) {
        const QString error = parsed
            ? QStringLiteral("unexpected argument '%1'.").arg(parser.positionalArguments().first())
            : parser.errorText();
        printLine(stderr, QStringLiteral("%1: %2\nTry '%1 --help'.").arg(name, error));
        return UsageError;
    }
    if (parser.isSet(helpOption)) {
        std::printf(
            "%s", qPrintable(parser.helpText().replace(QStringLiteral("<executable_name>"), name)));
        return 0;
    }
    if (parser.isSet(versionOption)) {
        printLine(stdout, QStringLiteral("%1 %2").arg(name, AppVersion::fileVersion()));
        return 0;
    }

    g_programName = name;
    g_previousHandler = qInstallMessageHandler(startupMessageHandler);
    OstrelApplication app(argc, argv);
    qInstallMessageHandler(g_previousHandler);

    SignalCloser closer;

    // Without its trace the program still does its work: the user is told and goes on.
    QString traceError;
    if (parser.isSet(traceOption)
        && !Trace::start(parser.value(traceOption), QStringLiteral("ostrel-programmer"),
                         &traceError)) {
        traceError = QStringLiteral("The trace cannot be written: %1").arg(traceError);
        printLine(stderr, QStringLiteral("%1: %2").arg(name, traceError));
    }

    const QString settingsFile = settingsFilePath(QCoreApplication::applicationFilePath());
    qCDebug(lcProgram, "settings file %s", qUtf8Printable(QDir::toNativeSeparators(settingsFile)));
    MainWindow window(settingsFile);
    closer.setWindow(&window);
    if (beforeShow)
        beforeShow(window);
    window.show();
    qCDebug(lcProgram, "window shown");
    if (!traceError.isEmpty()) {
        QTimer::singleShot(0, &window, [&window, traceError] {
            QMessageBox::warning(&window, OstrelApplication::title(), traceError);
        });
    }
    const int status = app.exec();
    if (const QString failure = Trace::failure(); !failure.isEmpty()) {
        printLine(stderr,
                  QStringLiteral("%1: the trace %2 is incomplete: %3")
                      .arg(name, QDir::toNativeSeparators(parser.value(traceOption)), failure));
    }
    Trace::stop();
    return status;
}
