/*
 * Sends progress lines to standard error or drops them, by a flag fixed at construction that
 * isWanted() can work out beforehand.
 */
#include "cli/ProgressWriter.h"

#include "cli/Console.h"

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

ProgressWriter::ProgressWriter(bool enabled)
    : m_enabled(enabled)
{ }

bool ProgressWriter::isWanted(bool quiet)
{
#ifdef Q_OS_WIN
    return !quiet && ::_isatty(::_fileno(stderr)) != 0;
#else
    return !quiet && ::isatty(STDERR_FILENO) == 1;
#endif
}

void ProgressWriter::write(const QString &port, const QString &text)
{
    if (m_enabled)
        Console::writeLine(Console::Stream::Err, port, text);
}
