#include "cli/CliMessages.h"
#include "cli/ConsoleText.h"
#include "cli/ExitStatus.h"
#include "cli/OpenFileLimit.h"
#include "cli/PlanCommand.h"
#include "cli/PortRunner.h"
#include "cli/ProvisionCommand.h"
#include "cli/ReportCommand.h"
#include "cli/ReportFormatter.h"
#include "cli/RequestParser.h"
#include "link/EngineText.h"
#include "utils/AppVersion.h"
#include "utils/Language.h"
#include "utils/ProgramExit.h"
#include "utils/SerialPorts.h"
#include "utils/Trace.h"

#include <QCoreApplication>
#include <QDir>

#include <csignal>
#include <cstdio>

namespace {

const QString ProgramName = QStringLiteral("ostrel-cli");

void print(std::FILE *stream, const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// One line on standard error naming what is wrong, and the same as JSON when asked for.
int refuse(const QString &message, bool json)
{
    print(stderr, ConsoleText::line(ProgramName + QStringLiteral(": ") + message));
    if (json)
        print(stdout, ReportFormatter(true, DeviceModel::Band433).formatUsage(message));
    return ExitStatus::Usage;
}

int listPorts(bool json)
{
    QString error;
    const QList<SerialPortEntry> ports = availableSerialPorts(&error);
    const ReportFormatter formatter(json, DeviceModel::Band433);
    for (const SerialPortEntry &port : ports)
        print(stdout, formatter.formatPort(port));
    if (!error.isEmpty()) {
        print(stderr, ConsoleText::line(ProgramName + QStringLiteral(": ") + error));
        return ExitStatus::PortFailure;
    }
    return ExitStatus::Success;
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef Q_OS_UNIX
    // Before anything is written: a file size limit then fails the trace's write (EFBIG), which
    // the trace reports, instead of ending the program. A reader that goes away ("| head -1")
    // must not end the program while another port's write request is going out: the lost
    // output is only lost.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
#endif
    QCoreApplication app(argc, argv);
    ConsoleText::prepare();
    QCoreApplication::setApplicationName(ProgramName);
    QCoreApplication::setApplicationVersion(AppVersion::fileVersion());

    const QStringList arguments = QCoreApplication::arguments();
    const bool json = arguments.contains(QStringLiteral("--json"));
    const Language::Choice language = Language::choose(Language::fromArguments(arguments));
    // The JSON a script reads is the same in every language: with --json the program speaks
    // English, the source of its texts.
    if (!json)
        Language::install(
            language.language,
            {QStringLiteral("engine"), QStringLiteral("fleet"), QStringLiteral("cli")});
    // A language named that is not there is a mistake to correct, not English to guess at.
    if (const QString refusal = EngineText::languageRefused(language); !refusal.isEmpty())
        return refuse(refusal, json);
    // The commands that work with a plan or a record; plan and report open no port.
    if (arguments.value(1) == PlanCommand::name())
        return PlanCommand(ProgramName).run(arguments);
    if (arguments.value(1) == ReportCommand::name())
        return ReportCommand(ProgramName).run(arguments);
    if (arguments.value(1) == ProvisionCommand::name())
        return finishProgram(ProvisionCommand(ProgramName).run(arguments));
    const ParseResult parsed = RequestParser(ProgramName).parse(arguments);
    switch (parsed.action) {
    case ParseResult::Action::Help:
    case ParseResult::Action::Version:
        print(stdout,
              ConsoleText::bytes(parsed.text.endsWith(u'\n') ? parsed.text : parsed.text + u'\n'));
        return ExitStatus::Success;
    case ParseResult::Action::Usage:
        return refuse(parsed.text, parsed.json);
    case ParseResult::Action::Run:
        break;
    }

    const CliRequest &request = parsed.request;
    if (request.command == CliRequest::Command::Ports)
        return listPorts(request.json);

    if (!request.traceFile.isEmpty()) {
        QString error;
        if (!Trace::start(request.traceFile, ProgramName, &error))
            return refuse(CliMessages::traceRefused(error), request.json);
        qCDebug(lcProgram, "%s", qUtf8Printable(arguments.mid(1).join(u' ')));
    }
    if (const QString refusal = OpenFileLimit::refusalFor(int(request.ports.size()));
        !refusal.isEmpty())
        return refuse(refusal, request.json);
    const int status = PortRunner(request).run();
    // The ports' results stand; the trace's own failure is told once, after them.
    if (const QString failure = Trace::failure(); !failure.isEmpty()) {
        print(stderr,
              ConsoleText::bytes(ProgramName + QStringLiteral(": ")
                                 + CliMessages::traceIncomplete(
                                     QDir::toNativeSeparators(request.traceFile), failure)
                                 + u'\n'));
    }
    Trace::stop();
    return finishProgram(status);
}
