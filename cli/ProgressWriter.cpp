#include "ProgressWriter.h"

#include <cstdio>

#include <unistd.h>

ProgressWriter::ProgressWriter(bool enabled)
    : m_enabled(enabled)
{ }

bool ProgressWriter::isWanted(bool quiet)
{
    return !quiet && ::isatty(STDERR_FILENO) == 1;
}

void ProgressWriter::write(const QString &port, const QString &text)
{
    if (!m_enabled)
        return;
    const QByteArray line = (port + QStringLiteral(": ") + text + u'\n').toLocal8Bit();
    std::lock_guard lock(m_mutex);
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}
