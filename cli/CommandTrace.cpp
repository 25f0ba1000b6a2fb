#include "cli/CommandTrace.h"

#include "cli/CliMessages.h"
#include "cli/Console.h"
#include "utils/Trace.h"

#include <QDir>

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
    QString error;
    if (!Trace::start(m_file, m_programName, &error)) {
        m_file.clear();
        return CliMessages::traceRefused(error);
    }
    qCDebug(lcProgram, "%s", qUtf8Printable(QCoreApplication::arguments().mid(1).join(u' ')));
    return {};
}

void CommandTrace::tellFailure() const
{
    if (const QString failure = Trace::failure(); !m_file.isEmpty() && !failure.isEmpty())
        Console::writeLine(Console::Stream::Err, m_programName,
                           CliMessages::traceIncomplete(QDir::toNativeSeparators(m_file), failure));
}
