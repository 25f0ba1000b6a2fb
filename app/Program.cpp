#include "Program.h"

#include "AppVersion.h"
#include "MainWindow.h"
#include "OstrelApplication.h"
#include "SettingsLocation.h"
#include "SignalCloser.h"
#include "Trace.h"

#include <QComboBox>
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

const QString PortNameText
    = QStringLiteral("a port name such as ttyUSB0, a path, or rfc2217://HOST:PORT or "
                     "tcp://HOST:PORT");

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
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("Put PORT into the port field at the start, in place of the port the "
                       "settings file holds, as if typed there: %1.")
            .arg(PortNameText),
        QStringLiteral("PORT"));
    parser.addOptions({helpOption, versionOption, traceOption, portOption});
    const QStringList arguments = ownArguments(argc, argv);
    const bool parsed = parser.parse(arguments);
    QString error;
    if (!parsed && arguments.last() == QStringLiteral("--port"))
        error = QStringLiteral("--port takes %1, but nothing was given.").arg(PortNameText);
    else if (!parsed && arguments.last() == QStringLiteral("--trace"))
        error = QStringLiteral("--trace takes the name of the file to write, but nothing was "
                               "given.");
    else if (!parsed)
        error = parser.errorText();
    // An option missing its value takes the next option as one ("--port --trace").
    else if (parser.value(portOption).startsWith(QStringLiteral("--")))
        error = QStringLiteral("--port takes %1, not the option '%2'.")
                    .arg(PortNameText, parser.value(portOption));
    else if (parser.value(traceOption).startsWith(QStringLiteral("--")))
        error = QStringLiteral("--trace takes the name of the file to write, not the option '%1'.")
                    .arg(parser.value(traceOption));
    else if (!parser.positionalArguments().isEmpty())
        error
            = QStringLiteral("unexpected argument '%1'.").arg(parser.positionalArguments().first());
    else if (parser.isSet(portOption) && parser.value(portOption).trimmed().isEmpty())
        error = QStringLiteral("--port takes %1, not an empty text.").arg(PortNameText);
    if (!error.isEmpty()) {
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
#ifdef Q_OS_UNIX
    // A file size limit then fails a write with EFBIG, which the saving reports, instead of
    // ending the program with the settings lost.
    std::signal(SIGXFSZ, SIG_IGN);
#endif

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
    // Over what the settings file restored, as if the user had typed it: it is saved on close.
    if (parser.isSet(portOption)) {
        if (auto *port = window.findChild<QComboBox *>(QStringLiteral("cbPort")))
            port->setCurrentText(parser.value(portOption));
    }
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
