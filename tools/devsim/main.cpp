/*
 * Turns the command line into device settings, a mode and, for several devices, a lineup, then
 * runs one simulated device on a pseudo-terminal or behind a TCP device server. Usage is checked
 * in full before the log is opened, the stop signals are blocked or a device is started, so a
 * refused command line leaves nothing behind. Both kinds of device then go the same way: start,
 * print where they can be reached, take the log sink and the lineup, wait, stop. The wait ends
 * with SIGINT or SIGTERM or, with --window, when the window's run returns. The log sink is shared
 * by both and writes to standard output unless --log names a file.
 */
#include "link/EngineText.h"
#include "tools/devsim/DemoWindow.h"
#include "tools/devsim/DeviceSimulator.h"
#include "tools/devsim/Rfc2217DeviceServer.h"
#include "utils/AppVersion.h"
#include "utils/ArgumentsOnly.h"
#include "utils/HelpText.h"
#include "utils/Language.h"
#include "utils/LocalText.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>

namespace {

// The simulated device's words to its user; the frame log stays as it is in every language.
class Words
{
    // tr() looks texts up under the context "Devsim", not under the class's own name, so the
    // translation files must use that context too.
    Q_DECLARE_TR_FUNCTIONS(Devsim)
};

// Used for the application name, the usage text and the version line. The error prefix in fail()
// and several messages spell the name out themselves, so a change here has to be made there as
// well.
const QString ProgramName = QStringLiteral("ostrel-devsim");
// Exit status for a command line that is refused; StartError is for a correct one whose log, port,
// address or link could not be set up.
constexpr int UsageError = 2;
constexpr int StartError = 1;
// Channels beyond the band are sent as they are, to try what the program makes of them.
constexpr int MaxChannel = 255;
// A station's batch; far more than a technician swaps in a day.
constexpr int MaxDevices = 10000;
// Ten minutes (600000 / 1000 / 60), the upper limit of both --swap-after and --swap-gap.
constexpr int MaxSwapMs = 600000;

// Returns the code it was given, so that main can report and leave in one statement. It does not
// end the program itself: the log sink and the window's error use it only for the message and drop
// the code.
int fail(int code, const QString &text)
{
    // The text goes in as an argument, not as the format, so a percent sign in something the user
    // typed is printed as it is.
    std::fprintf(stderr, "ostrel-devsim: %s\n", LocalText::encoded(text).constData());
    return code;
}

// Both limits are included: with 0 to 255, "255" is taken and "256" is not. Empty text, text that
// is no number and a number too large for int all give an empty result.
std::optional<int> numberIn(const QString &text, int low, int high)
{
    bool isNumber = false;
    // toInt() gives 0 on failure, which is a valid address and channel, so the flag has to be
    // checked as well as the range.
    const int value = text.toInt(&isNumber);
    if (!isNumber || value < low || value > high)
        return std::nullopt;
    return value;
}

// Flushed after each line because standard output is buffered in blocks when it goes to a pipe,
// and a script waiting for the first line would not see it. Text and line end go out in one call,
// so lines from two threads do not mix.
void writeLine(std::FILE *stream, const QString &line)
{
    std::fprintf(stream, "%s\n", qPrintable(line));
    std::fflush(stream);
}

} // namespace

int main(int argc, char *argv[])
{
    // Before anything is written: a file size limit then fails the log's write, which is said
    // once, instead of ending the device under a program that is using it.
    std::signal(SIGXFSZ, SIG_IGN);
    // main never calls exec(); the object is needed for arguments() and for the translations
    // installed below.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(ProgramName);
    QCoreApplication::setApplicationVersion(AppVersion::fileVersion());
    // The language is read from the arguments ahead of the parser, because the option descriptions
    // and messages are translated at the moment they are built. Installing it later would leave
    // them untranslated.
    const Language::Choice language
        = Language::choose(Language::fromArguments(QCoreApplication::arguments()));
    Language::install(language.language, {QStringLiteral("engine"), QStringLiteral("devsim")});
    if (const QString refusal = EngineText::languageRefused(language); !refusal.isEmpty())
        return fail(UsageError, refusal);

    QCommandLineParser parser;
    parser.setApplicationDescription(Words::tr(
        "A simulated Ostrel-4.5 device on a pseudo-terminal, or behind a device server of its "
        "own (--rfc2217). Prints the port path, or \"listening on HOST:PORT\", on the first "
        "line of its output and runs until interrupted."));
    // Qt's own help option would add --help-all, about options this program does not take.
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        HelpText::helpDescription());
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           HelpText::versionDescription());
    const QCommandLineOption languageOption(
        QStringLiteral("language"),
        Words::tr("%1 The frame log is the same in every language.", "after what --language does")
            .arg(HelpText::languageDescription()),
        QStringLiteral("CODE"));
    // Where an option is not given, value() returns its default, so defaults pass through the same
    // checks as typed values.
    const Devsim::DeviceSettings defaults = Devsim::defaultSettings();
    // The same two lists serve the help text and the refusals further down, so both name the same
    // values.
    const QString speeds = EngineText::list(DeviceModel::speedTexts());
    const QString formats = EngineText::oneOf(DeviceModel::formatTexts());
    const QCommandLineOption baudOption(
        QStringLiteral("baud"), Words::tr("Line speed: %1.").arg(speeds), QStringLiteral("baud"),
        QString::number(defaults.line.baud));
    const QCommandLineOption formatOption(
        QStringLiteral("format"), Words::tr("Character format: %1.").arg(formats),
        QStringLiteral("format"), DeviceModel::formatText(defaults.line.format));
    const QCommandLineOption addressOption(QStringLiteral("address"),
                                           Words::tr("Radio address, 0 to 65535."),
                                           QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption channelOption(
        QStringLiteral("channel"),
        Words::tr("Radio channel index (0 to 31; up to 255 sent as is)."), QStringLiteral("N"),
        QStringLiteral("0"));
    const QCommandLineOption linkOption(QStringLiteral("link"),
                                        Words::tr("Make a symbolic link to the port at this path."),
                                        QStringLiteral("path"));
    // The text only describes the modes; Mode::parse() decides which are taken. A new mode has to
    // be added in both places.
    const QCommandLineOption modeOption(
        QStringLiteral("mode"),
        Words::tr("ok, silent, wrong-marker, short, late=MS, glitch=N, noise[=BYTES], hangup=N or "
                  "ignore-writes; with --rfc2217 also server-keeps-line (confirms its own 9600 8N1 "
                  "whatever is asked) or server-silent (never answers the option negotiation)."),
        QStringLiteral("mode"), QStringLiteral("ok"));
    const QCommandLineOption logOption(
        QStringLiteral("log"),
        Words::tr("Append the frame log to this file instead of standard output."),
        QStringLiteral("file"));
    const QCommandLineOption windowOption(
        QStringLiteral("window"),
        Words::tr("Start the window program beside this device, with the helper that keeps "
                  "the parity on the pseudo-terminal, and run until the window closes. "
                  "Without --link the port gets a link at %1.")
            .arg(DemoWindow::defaultLinkPath()));
    const QCommandLineOption rfc2217Option(
        QStringLiteral("rfc2217"),
        Words::tr("Serve the device over the network with RFC 2217 (Telnet COM-PORT "
                  "option), on HOST:PORT, [IPV6]:PORT or PORT alone (127.0.0.1), instead "
                  "of a pseudo-terminal; port 0 picks a free one. The line's speed and "
                  "format, parity included, are those the program sets. One program at a "
                  "time: a second connection is closed at once."),
        QStringLiteral("address"));
    const QCommandLineOption listenAnywhereOption(
        QStringLiteral("listen-anywhere"),
        Words::tr("Let --rfc2217 listen on an address other machines can reach."));
    const QCommandLineOption devicesOption(
        QStringLiteral("devices"),
        Words::tr("Connect N devices to the line one after another, as at a station where "
                  "units are swapped: each starts at the settings above and keeps what it is "
                  "given; the last one stays."),
        QStringLiteral("N"), QStringLiteral("1"));
    // The defaults shown here and for --swap-gap come from a fresh Lineup, so the help follows a
    // change of its initial values.
    const QCommandLineOption swapAfterOption(
        QStringLiteral("swap-after"),
        Words::tr("With --devices, take a device away this long after it answered a "
                  "read-back of a write it took."),
        QStringLiteral("MS"), QString::number(Devsim::Lineup{}.unplugAfterWriteMs));
    const QCommandLineOption swapGapOption(
        QStringLiteral("swap-gap"),
        Words::tr("With --devices, how long the line stays without a device before the next "
                  "one is connected."),
        QStringLiteral("MS"), QString::number(Devsim::Lineup{}.gapMs));
    // A new option goes into this list to be recognised and into the list for HelpText::options()
    // below to be shown in the help.
    parser.addOptions({helpOption, versionOption, languageOption, baudOption, formatOption,
                       addressOption, channelOption, linkOption, modeOption, logOption,
                       windowOption, rfc2217Option, listenAnywhereOption, devicesOption,
                       swapAfterOption, swapGapOption});
    // parse(), unlike process(), neither prints nor exits, so an error leaves through fail() with
    // this program's own status. It also comes before --help: an unknown option beside --help is
    // still an error.
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(UsageError,
                    Words::tr("%1 See 'ostrel-devsim --help'.").arg(parser.errorText()));
    // The program takes no bare arguments. A forgotten dash, as in "baud 9600", is refused here,
    // naming "baud", instead of starting a device with the default speed.
    if (!parser.positionalArguments().isEmpty())
        return fail(UsageError,
                    Words::tr("unexpected argument '%1'; see 'ostrel-devsim --help'")
                        .arg(parser.positionalArguments().constFirst()));
    // Answered before the option values are checked, so --help works beside a bad --baud; given
    // together with --version, it wins.
    if (parser.isSet(helpOption)) {
        // Named as the user calls it, not by the path it was started from.
        std::fputs(LocalText::encoded(
                       HelpText::usage(ProgramName) + u'\n'
                       + HelpText::paragraph(parser.applicationDescription())
                       + QStringLiteral("\n\n")
                       + HelpText::options({helpOption, versionOption, languageOption, baudOption,
                                            formatOption, addressOption, channelOption, linkOption,
                                            modeOption, logOption, windowOption, rfc2217Option,
                                            listenAnywhereOption, devicesOption, swapAfterOption,
                                            swapGapOption}))
                       .constData(),
                   stdout);
        return 0;
    }
    if (parser.isSet(versionOption)) {
        writeLine(stdout, QStringLiteral("%1 %2").arg(ProgramName, AppVersion::fileVersion()));
        return 0;
    }

    Devsim::DeviceSettings settings;
    // Speed and format are parsed as one text, for example "9600 8N1", so one empty result stands
    // for a fault in either half.
    const std::optional<DeviceModel::LineSettings> line = DeviceModel::LineSettings::fromString(
        parser.value(baudOption) + u' ' + parser.value(formatOption));
    // Finds the half to blame: a speed that is not in the list is reported as --baud, and what
    // remains must be the format. When both are wrong, only --baud is named.
    if (!line && !DeviceModel::speedTexts().contains(parser.value(baudOption)))
        return fail(UsageError, Words::tr("--baud must be %1").arg(speeds));
    if (!line)
        return fail(UsageError, Words::tr("--format must be %1").arg(formats));
    settings.line = *line;
    const std::optional<int> address
        = numberIn(parser.value(addressOption), 0, DeviceModel::MaxAddress);
    if (!address)
        return fail(UsageError,
                    Words::tr("--address must be 0 to %1").arg(DeviceModel::MaxAddress));
    settings.address = *address;
    // The message below and the option's help text spell out 255 rather than using MaxChannel, so
    // the three change together.
    const std::optional<int> channel = numberIn(parser.value(channelOption), 0, MaxChannel);
    if (!channel)
        return fail(UsageError, Words::tr("--channel must be 0 to 255"));
    settings.channel = *channel;
    const std::optional<Devsim::Mode> mode = Devsim::Mode::parse(parser.value(modeOption));
    if (!mode)
        return fail(UsageError, Words::tr("unknown --mode %1").arg(parser.value(modeOption)));

    const std::optional<int> devices = numberIn(parser.value(devicesOption), 1, MaxDevices);
    if (!devices)
        return fail(UsageError, Words::tr("--devices must be 1 to %1").arg(MaxDevices));
    // Both are read even for a single device; the defaults then simply go unused.
    const std::optional<int> swapAfter = numberIn(parser.value(swapAfterOption), 0, MaxSwapMs);
    const std::optional<int> swapGap = numberIn(parser.value(swapGapOption), 0, MaxSwapMs);
    if (!swapAfter || !swapGap)
        return fail(UsageError,
                    Words::tr("--swap-after and --swap-gap must be 0 to %1").arg(MaxSwapMs));
    // Asks isSet() because the values are there in any case through their defaults. "--devices 1
    // --swap-gap 500" is refused, as there is nothing to swap.
    if (*devices == 1 && (parser.isSet(swapAfterOption) || parser.isSet(swapGapOption)))
        return fail(UsageError, Words::tr("--swap-after and --swap-gap go with --devices"));
    std::optional<Devsim::Lineup> lineup;
    // For one device the lineup stays empty and setLineup() is not called. With --devices 3 the
    // same settings go in three times and order becomes 0, 1, 2: each index points into devices,
    // one turn for each.
    if (*devices > 1) {
        lineup.emplace();
        for (int i = 0; i < *devices; ++i) {
            lineup->devices << settings;
            lineup->order << i;
        }
        lineup->unplugAfterWriteMs = *swapAfter;
        lineup->gapMs = *swapGap;
    }

    const bool served = parser.isSet(rfc2217Option);
    std::optional<Devsim::ListenAddress> listenAddress;
    if (served) {
        listenAddress = Devsim::ListenAddress::parse(parser.value(rfc2217Option));
        if (!listenAddress)
            return fail(UsageError,
                        Words::tr("--rfc2217 must be HOST:PORT, [IPV6]:PORT or PORT, not %1")
                            .arg(parser.value(rfc2217Option)));
        if (!listenAddress->isLoopback() && !parser.isSet(listenAnywhereOption))
            return fail(UsageError,
                        Words::tr("%1 can be reached from other machines; give "
                                  "--listen-anywhere to listen there all the same")
                            .arg(listenAddress->text()));
        // Stops at the first option that is set, so with both given only --link is named.
        for (const QCommandLineOption &option : {linkOption, windowOption}) {
            if (parser.isSet(option))
                return fail(UsageError,
                            Words::tr("--%1 is for a pseudo-terminal, not with "
                                      "--rfc2217")
                                .arg(option.names().constFirst()));
        }
    } else if (mode->ofDeviceServer()) {
        // These modes act on the device server's option negotiation, which a pseudo-terminal does
        // not have.
        return fail(UsageError, Words::tr("--mode %1 needs --rfc2217").arg(mode->text()));
    } else if (parser.isSet(listenAnywhereOption)) {
        return fail(UsageError, Words::tr("--listen-anywhere needs --rfc2217"));
    }

    // Has to stay after the last usage check and before the log file is opened: a command line is
    // then judged in full, yet no file, link or port is touched.
    if (ArgumentsOnly::isAsked()) {
        // The scripts' words, for the test that runs the manual's commands; never translated.
        writeLine(stdout, QStringLiteral("ostrel-devsim: would start the simulated device"));
        return 0;
    }

    // Without --log the file is never opened, and that is how the log sink knows to write to
    // standard output.
    QFile logFile(parser.value(logOption));
    // Unbuffered: a line that does not go in is not kept to be tried again.
    if (parser.isSet(logOption)
        && !logFile.open(QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered))
        return fail(
            StartError,
            Words::tr("cannot write %1: %2").arg(logFile.fileName(), logFile.errorString()));

    // The device thread inherits this mask, so the signals reach only the wait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Has to come before start(), since a thread takes over the mask of the one that creates it.
    // Unblocked, either signal would end the process at once, and neither stop() nor the removal
    // of the link would run.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // The device goes on without its log; that the log stopped is said once.
    std::atomic_bool logFailed = false;
    // Holds references to logFile and logFailed, so both must outlive the device that is given
    // this sink; they are declared ahead of the server and the simulator and are destroyed after
    // them.
    const auto log = [&](const QString &line) {
        if (!logFile.isOpen()) {
            writeLine(stdout, line);
            return;
        }
        const QByteArray bytes = line.toUtf8() + '\n';
        // A short count means a line that went in only partly, -1 one that failed outright.
        // exchange() returns the earlier value, so only the first failure is reported, while later
        // lines are still tried.
        if (logFile.write(bytes) != bytes.size() && !logFailed.exchange(true))
            fail(StartError,
                 Words::tr("the log %1 is incomplete from here: %2")
                     .arg(logFile.fileName(), logFile.errorString()));
    };
    // The first arg() fills %1 and %2 together, and each later one fills the lowest number left,
    // so address, channel and mode must follow in this order. Each branch below adds its own
    // ending.
    const QString startLine = QStringLiteral("%1  listening at %2, address %3, channel %4, mode %5")
                                  .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                                       settings.line.toString())
                                  .arg(settings.address)
                                  .arg(settings.channel)
                                  .arg(mode->text());
    QString error;

    if (served) {
        Devsim::Rfc2217DeviceServer server(settings, *mode);
        if (!server.start(*listenAddress, &error))
            return fail(StartError, error);
        // The first line is for scripts and tests: the address actually bound.
        writeLine(stdout, QStringLiteral("listening on %1").arg(server.boundAddress().text()));
        log(startLine + QStringLiteral(", device server on %1").arg(server.boundAddress().text()));
        // Set only after the "listening on" line is out, so no frame log line can come ahead of
        // the one that scripts read first.
        server.setLogSink(log);
        if (lineup)
            server.setLineup(*lineup);
        int signal = 0;
        // Either signal ends the wait, and which one it was makes no difference: the server is
        // stopped and the status is 0.
        sigwait(&stopSignals, &signal);
        server.stop();
        return 0;
    }

    Devsim::DeviceSimulator device(settings, *mode);
    if (!device.start(&error))
        return fail(StartError, error);

    const bool withWindow = parser.isSet(windowOption);
    // A path given with --link wins, also with --window; --window alone takes the default path;
    // with neither, the path is empty and no link is made.
    const QString linkPath = !parser.isSet(linkOption) && withWindow ? DemoWindow::defaultLinkPath()
                                                                     : parser.value(linkOption);
    if (!linkPath.isEmpty()) {
        const QFileInfo existing(linkPath);
        // Only a link of an earlier run is replaced; a file at that path is left alone.
        if (existing.isSymLink())
            QFile::remove(linkPath);
        // The result is not looked at, because link() fails in turn when the directory is missing.
        // It also fails when something other than a link is already at the path, and that is
        // reported below.
        QDir().mkpath(existing.absolutePath());
        if (!QFile::link(device.portPath(), linkPath))
            return fail(StartError, Words::tr("cannot make the link %1").arg(linkPath));
    }

    // Printed after the link is made, so whoever waits for this line can use the link straight
    // away.
    writeLine(stdout, device.portPath());
    if (!withWindow) {
        // Without the window's helper a program's parity never reaches the device here.
        writeLine(stderr,
                  Words::tr("ostrel-devsim: a pseudo-terminal drops the parity bit, so 8E1 "
                            "and 8N1 look alike here. For real parity use --window, or "
                            "--rfc2217 127.0.0.1:PORT with ostrel-cli --port "
                            "rfc2217://127.0.0.1:PORT."));
    }
    log(startLine + (linkPath.isEmpty() ? QString() : QStringLiteral(", link %1").arg(linkPath)));
    // As with the server, the sink comes after the opening lines, which keeps the port path first
    // on standard output.
    device.setLogSink(log);
    if (lineup)
        device.setLineup(*lineup);

    int exitCode = 0;
    if (withWindow) {
        // With --window the link path is empty only when --link was given an empty value; the
        // window then gets the pseudo-terminal's own path.
        const QString port = linkPath.isEmpty() ? device.portPath() : linkPath;
        writeLine(stdout,
                  Words::tr("Simulated device at %1 (%2, address %3, channel %4): the "
                            "window starts with it in its port field; press Read.")
                      .arg(port, settings.line.toString())
                      .arg(settings.address)
                      .arg(settings.channel));
        QString windowError;
        // The run is handed the signal set because SIGINT and SIGTERM are blocked in this thread
        // too. What it returns becomes the exit status, even when an error text is printed below.
        exitCode = DemoWindow::run(port, stopSignals, &windowError);
        if (!windowError.isEmpty())
            fail(StartError, windowError);
    } else {
        int signal = 0;
        sigwait(&stopSignals, &signal);
    }

    device.stop();
    // Another run with the same --link may have replaced the link meanwhile. If this device is on
    // /dev/pts/3 and the link now leads to /dev/pts/5, it belongs to that run and stays.
    if (!linkPath.isEmpty() && QFileInfo(linkPath).symLinkTarget() == device.portPath())
        QFile::remove(linkPath);
    return exitCode;
}
