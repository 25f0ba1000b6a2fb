#include "cli/Console.h"
#include "cli/DeviceCommand.h"
#include "cli/ExitStatus.h"
#include "cli/LedgerCommand.h"
#include "cli/PlanCommand.h"
#include "cli/ProgramCommandLine.h"
#include "cli/ProvisionCommand.h"
#include "cli/ReportCommand.h"
#include "cli/RequestParser.h"
#include "link/EngineText.h"
#include "utils/AppVersion.h"
#include "utils/Language.h"
#include "utils/ProgramExit.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

namespace {

const QString ProgramName = QStringLiteral("ostrel-cli");

int runCommand(const ProgramCommandLine &given)
{
    // The commands that work with a plan or a record; plan and report open no port.
    if (given.command == PlanCommand::name())
        return PlanCommand(ProgramName).run(given.arguments);
    if (given.command == ReportCommand::name())
        return ReportCommand(ProgramName).run(given.arguments);
    if (given.command == LedgerCommand::name())
        return LedgerCommand(ProgramName).run(given.arguments);
    if (given.command == ProvisionCommand::name())
        return finishProgram(ProvisionCommand(ProgramName).run(given.arguments));
    return finishProgram(
        DeviceCommand(ProgramName, *RequestParser::command(given.command)).run(given.arguments));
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
    // Every port's thread has an event dispatcher of its own: Qt's own is the lighter one, and
    // nothing of the command line needs GLib's (which holds some 6 KiB a thread). Set while the
    // program is still one thread, for every thread it starts.
    qputenv("QT_NO_GLIB", "1");
#endif
    QCoreApplication app(argc, argv);
    Console::prepare();
    QCoreApplication::setApplicationName(ProgramName);
    QCoreApplication::setApplicationVersion(AppVersion::fileVersion());

    const QStringList arguments = QCoreApplication::arguments();
    const bool json = arguments.contains(QStringLiteral("--json"));
    const Language::Choice language = Language::choose(Language::fromArguments(arguments));
    // The JSON a script reads is the same in every language: with --json the program speaks
    // English, the source of its texts.
    if (!json)
        Language::install(language.language, {QStringLiteral("engine"), QStringLiteral("fleet"),
                                              QStringLiteral("cli")});
    // A language named that is not there is a mistake to correct, not English to guess at.
    if (const QString refusal = EngineText::languageRefused(language); !refusal.isEmpty())
        return DeviceCommand::refuse(ProgramName, refusal, json);
    const ProgramCommandLine given = ProgramCommandLine::read(ProgramName, arguments);
    switch (given.action) {
    case ProgramCommandLine::Action::Help:
    case ProgramCommandLine::Action::Version:
        Console::writeText(Console::Stream::Out, given.text);
        return ExitStatus::Success;
    case ProgramCommandLine::Action::Refused:
        return DeviceCommand::refuse(ProgramName, given.text, given.json);
    case ProgramCommandLine::Action::Run:
        break;
    }
    return runCommand(given);
}
