#include "app/Program.h"

#include "app/MainWindow.h"
#include "app/OstrelApplication.h"
#include "app/SettingsLocation.h"
#include "app/SignalCloser.h"
#include "app/provision/ProvisionWindow.h"
#include "link/EngineText.h"
#include "utils/AppVersion.h"
#include "utils/ArgumentsOnly.h"
#include "utils/FileMessages.h"
#include "utils/HelpText.h"
#include "utils/Language.h"
#include "utils/LocalText.h"
#include "utils/SerialPorts.h"
#include "utils/Trace.h"

#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// The program's own words before and around the window: options, usage errors.
class Program
{
    Q_DECLARE_TR_FUNCTIONS(Program)

public:
    static QString portName()
    {
        return tr("a port name such as %1, a path, or rfc2217://HOST:PORT or tcp://HOST:PORT")
            .arg(examplePortName());
    }
};

constexpr int UsageError = 2;
constexpr int NoDisplay = 1;
const QStringList WindowCatalogues = {QStringLiteral("engine"), QStringLiteral("window")};
// The provisioning window also says what the provisioning library words.
const QStringList ProvisioningCatalogues
    = {QStringLiteral("engine"), QStringLiteral("fleet"), QStringLiteral("window")};
// Said where no display can be reached, before any application object could load a catalogue.
const char *const NoDisplaySource
    = QT_TRANSLATE_NOOP("Program",
                        "no display to show the window on; on a machine without one, "
                        "use the command-line program ostrel-cli.");
const char *const NoDisplayBecauseSource
    = QT_TRANSLATE_NOOP("Program",
                        "no display to show the window on (%1); on a machine without "
                        "one, use the command-line program ostrel-cli.");

QString programName(const char *argv0)
{
    return QFileInfo(QString::fromLocal8Bit(argv0)).fileName();
}

// The options, their descriptions in the language installed when they are made.
struct Options
{
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            HelpText::helpDescription()};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               HelpText::versionDescription()};
    QCommandLineOption language{QStringLiteral("language"), HelpText::languageDescription(),
                                QStringLiteral("CODE")};
    QCommandLineOption trace{
        QStringLiteral("trace"),
        Program::tr("Append a byte trace of every port opened, line setting applied, frame sent "
                    "and byte received to FILE, for support."),
        QStringLiteral("FILE")};
    QCommandLineOption port{
        QStringLiteral("port"),
        Program::tr("Put PORT into the port field at the start, in place of the port the "
                    "settings file holds, as if typed there: %1.")
            .arg(Program::portName()),
        QStringLiteral("PORT")};

    QCommandLineOption provision{
        QStringLiteral("provision"),
        Program::tr("Open the provisioning window instead of the main window, with the plan "
                    "file PLAN (a CSV) when one is given after the options: it works through a "
                    "plan's units at their ports and at stations where they are connected in "
                    "turn, and keeps their record beside the plan.")};

    QList<QCommandLineOption> all() const
    {
        return {help, version, language, trace, port, provision};
    }
};

// What the command line asks for, or what is wrong with it.
struct Request
{
    bool help = false;
    bool version = false;
    QString trace;
    std::optional<QString> port;
    bool provision = false;
    QString plan;
    QString error;
};

Request readArguments(const QStringList &arguments)
{
    const Options options;
    QCommandLineParser parser;
    parser.addOptions(options.all());
    Request request;
    const bool parsed = parser.parse(arguments);
    const QString last = arguments.last();
    if (!parsed && last == QStringLiteral("--port"))
        request.error
            = Program::tr("--port takes %1, but nothing was given.").arg(Program::portName());
    else if (!parsed && last == QStringLiteral("--trace"))
        request.error
            = Program::tr("--trace takes the name of the file to write, but nothing was given.");
    else if (!parsed && last == QStringLiteral("--language"))
        request.error = Program::tr("--language takes a language code such as zh_TW, zh_CN or "
                                    "en, but nothing was given.");
    else if (!parsed)
        request.error = parser.errorText();
    // An option missing its value takes the next option as one ("--port --trace").
    else if (parser.value(options.port).startsWith(QStringLiteral("--")))
        request.error = Program::tr("--port takes %1, not the option '%2'.")
                            .arg(Program::portName(), parser.value(options.port));
    else if (parser.value(options.trace).startsWith(QStringLiteral("--")))
        request.error
            = Program::tr("--trace takes the name of the file to write, not the option '%1'.")
                  .arg(parser.value(options.trace));
    else if (!parser.isSet(options.provision) && !parser.positionalArguments().isEmpty())
        request.error
            = Program::tr("unexpected argument '%1'.").arg(parser.positionalArguments().first());
    else if (parser.positionalArguments().size() > 1)
        request.error = Program::tr("--provision takes one plan file, not also '%1'.")
                            .arg(parser.positionalArguments().at(1));
    else if (parser.isSet(options.provision) && parser.isSet(options.port))
        request.error = Program::tr("--port is for the main window; the provisioning window takes "
                                    "its station ports in the window.");
    else if (parser.isSet(options.port) && parser.value(options.port).trimmed().isEmpty())
        request.error = Program::tr("--port takes %1, not an empty text.").arg(Program::portName());
    if (!request.error.isEmpty())
        return request;
    request.help = parser.isSet(options.help);
    request.version = parser.isSet(options.version);
    request.trace = parser.value(options.trace);
    if (parser.isSet(options.port))
        request.port = parser.value(options.port);
    request.provision = parser.isSet(options.provision);
    request.plan = parser.positionalArguments().value(0);
    return request;
}

QString helpText(const QString &name)
{
    return HelpText::usage(name) + QStringLiteral("\n")
        + Program::tr("       %1 --provision [PLAN]", "the second usage line, under the first")
              .arg(name)
        + QStringLiteral("\n")
        + HelpText::paragraph(Program::tr("%1: reads and writes the settings of an Ostrel-4.5 "
                                          "device over a serial line.")
                                  .arg(OstrelApplication::title()))
        + QStringLiteral("\n\n") + HelpText::options(Options().all());
}

void printLine(std::FILE *stream, const QString &text)
{
    std::fprintf(stream, "%s\n", LocalText::encoded(text).constData());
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
QString g_noDisplay;
QString g_noDisplayBecause;
QString g_platformComplaint;
QtMessageHandler g_previousHandler = nullptr;
void startupMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        // The platform's first complaint says which display was tried and why it failed.
        const QString reason = g_platformComplaint.isEmpty() ? text.section(u'\n', 0, 0).trimmed()
                                                             : g_platformComplaint;
        const QString words = reason.isEmpty() ? g_noDisplay : g_noDisplayBecause.arg(reason);
        printLine(stderr, g_programName + QStringLiteral(": ") + words);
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

int showAndRun(QApplication &app, SignalCloser &closer, QWidget &window, const QString &traceError,
               const std::function<void(QWidget &)> &beforeShow)
{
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
    return app.exec();
}

// The main window, with the port given on the command line over the saved one.
int runMainWindow(QApplication &app, SignalCloser &closer, const std::optional<QString> &port,
                  const QString &traceError, const std::function<void(QWidget &)> &beforeShow)
{
    const QString settingsFile = settingsFilePath(QCoreApplication::applicationFilePath());
    qCDebug(lcProgram, "settings file %s", qUtf8Printable(QDir::toNativeSeparators(settingsFile)));
    MainWindow window(settingsFile);
    // Over what the settings file restored, as if the user had typed it: it is saved on close.
    if (port) {
        if (auto *field = window.findChild<QComboBox *>(QStringLiteral("cbPort")))
            field->setCurrentText(*port);
    }
    return showAndRun(app, closer, window, traceError, beforeShow);
}

// The provisioning window, with the plan given on the command line open in it.
int runProvisioning(QApplication &app, SignalCloser &closer, const QString &plan,
                    const QString &traceError, const std::function<void(QWidget &)> &beforeShow)
{
    ProvisionWindow window(settingsFilePath(QCoreApplication::applicationFilePath()));
    // A plan that cannot be opened is said in the window, which stays open to pick another.
    if (!plan.isEmpty())
        window.openPlan(plan);
    return showAndRun(app, closer, window, traceError, beforeShow);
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
    const QStringList arguments = ownArguments(argc, argv);
    const Language::Choice choice = Language::choose(Language::fromArguments(arguments));
    const QString language = choice.language;
    Request request = readArguments(arguments);
    if (request.help || request.version || !request.error.isEmpty()) {
        // Only words to say: an application object without a display says them.
        QCoreApplication words(argc, argv);
        Language::install(language, WindowCatalogues);
        if (const QString refusal = EngineText::languageRefused(choice); !refusal.isEmpty())
            printLine(stderr, QStringLiteral("%1: %2").arg(name, refusal));
        request = readArguments(arguments);
        if (!request.error.isEmpty()) {
            printLine(stderr, QStringLiteral("%1: %2").arg(name, request.error));
            printLine(stderr, Program::tr("Try '%1 --help'.").arg(name));
            return UsageError;
        }
        if (request.help)
            std::fputs(LocalText::encoded(helpText(name)).constData(), stdout);
        else
            printLine(stdout, QStringLiteral("%1 %2").arg(name, AppVersion::fileVersion()));
        return 0;
    }
    if (ArgumentsOnly::isAsked()) {
        // The scripts' words, for the test that runs the manual's commands; never translated.
        printLine(stdout, QStringLiteral("%1: would start the window").arg(name));
        return 0;
    }
    {
        // The one thing said before the application object stands.
        QTranslator early;
        if (language != QString(Language::English)
            && early.load(QStringLiteral(":/i18n/window_%1.qm").arg(language))) {
            g_noDisplay = early.translate("Program", NoDisplaySource);
            g_noDisplayBecause = early.translate("Program", NoDisplayBecauseSource);
        }
        if (g_noDisplay.isEmpty())
            g_noDisplay = QString::fromUtf8(NoDisplaySource);
        if (g_noDisplayBecause.isEmpty())
            g_noDisplayBecause = QString::fromUtf8(NoDisplayBecauseSource);
    }

    g_programName = name;
    g_previousHandler = qInstallMessageHandler(startupMessageHandler);
    OstrelApplication app(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    Language::install(language, request.provision ? ProvisioningCatalogues : WindowCatalogues);
    OstrelApplication::useFontsFor(language);
    // A language named that is not there is told, and the window opens in the system's own: a
    // window started from a desktop has nobody to read an exit code.
    const QString languageRefusal = EngineText::languageRefused(choice);
    if (!languageRefusal.isEmpty())
        printLine(stderr, QStringLiteral("%1: %2").arg(name, languageRefusal));

    SignalCloser closer;

    // Without its trace the program still does its work: the user is told and goes on.
    QString traceError;
    if (!request.trace.isEmpty()) {
        if (const RegularFile::Problem problem
            = Trace::start(request.trace, QStringLiteral("ostrel-programmer"));
            !problem.isNone()) {
            traceError = Program::tr("The trace cannot be written: %1")
                             .arg(FileMessages::problem(problem));
            printLine(stderr, QStringLiteral("%1: %2").arg(name, traceError));
        }
    }
    if (!languageRefusal.isEmpty())
        qCDebug(lcProgram, "%s", qUtf8Printable(languageRefusal));
    qCDebug(lcProgram, "language %s, face %s", qUtf8Printable(language),
            qUtf8Printable(OstrelApplication::faceFor(QStringLiteral("Arial Narrow"))));

    const int status = request.provision
        ? runProvisioning(app, closer, request.plan, traceError, beforeShow)
        : runMainWindow(app, closer, request.port, traceError, beforeShow);
    if (const RegularFile::Problem failure = Trace::failure(); !failure.isNone()) {
        printLine(stderr,
                  QStringLiteral("%1: %2").arg(name, FileMessages::traceIncomplete(failure)));
    }
    Trace::stop();
    return status;
}
