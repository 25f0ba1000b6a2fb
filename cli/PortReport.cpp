/*
 * Labels read attempts with the phase that sent them, and gives errors and phases fixed names that
 * are not translated.
 */
#include "cli/PortReport.h"

void PortReport::addAttempts(Phase phase, const QList<Attempt> &list)
{
    for (const Attempt &attempt : list)
        attempts.append({phase, attempt});
}

QString errorName(PortReport::Error error)
{
    switch (error) {
    case PortReport::Error::None:
        return {};
    case PortReport::Error::Usage:
        return QStringLiteral("usage");
    case PortReport::Error::Port:
        return QStringLiteral("port");
    case PortReport::Error::PortLost:
        return QStringLiteral("port-lost");
    case PortReport::Error::NoAnswer:
        return QStringLiteral("no-answer");
    case PortReport::Error::NotVerified:
        return QStringLiteral("not-verified");
    case PortReport::Error::VerifyMismatch:
        return QStringLiteral("verify-mismatch");
    case PortReport::Error::Interrupted:
        return QStringLiteral("interrupted");
    }
    // Reached only by a value outside the enumerators, since each of them returns above. Without a
    // default label, a compiler can warn when a new error has no case here.
    return {};
}

QString phaseName(PortReport::Phase phase)
{
    return phase == PortReport::Phase::Read ? QStringLiteral("read") : QStringLiteral("verify");
}
