/*
 * Runs the trace through the Trace functions, with m_file as the only state: while it is empty,
 * start(), tellFailure() and the destructor do nothing.
 */
#include "cli/CommandTrace.h"

#include "cli/CliMessages.h"
#include "cli/Console.h"
#include "utils/Trace.h"

CommandTrace::CommandTrace(const QString &file, const QString &programName)
    : m_file(file)
    , m_programName(programName)
{ }

CommandTrace::~CommandTrace()
{
    if (!m_file.isEmpty())
        Trace::stop();
}

QString CommandTrace::start()
{
    if (m_file.isEmpty())
        return {};
    if (const RegularFile::Problem problem = Trace::start(m_file, m_programName);
        !problem.isNone()) {
        // Forgotten so that the destructor and tellFailure() leave alone a trace that never
        // started.
        m_file.clear();
        return CliMessages::traceRefused(problem);
    }
    // mid(1) drops the program itself: "ostrel-cli read --json" is logged as "read --json".
    qCDebug(lcProgram, "%s", qUtf8Printable(QCoreApplication::arguments().mid(1).join(u' ')));
    return {};
}

void CommandTrace::tellFailure() const
{
    if (m_file.isEmpty())
        return;
    if (const RegularFile::Problem failure = Trace::failure(); !failure.isNone())
        Console::writeLine(Console::Stream::Err, m_programName,
                           CliMessages::traceIncomplete(failure));
}
