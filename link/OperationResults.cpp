#include "link/OperationResults.h"

QString outcomeName(AttemptOutcome outcome)
{
    switch (outcome) {
    case AttemptOutcome::Silent:
        return QStringLiteral("silent");
    case AttemptOutcome::Garbled:
        return QStringLiteral("garbled");
    case AttemptOutcome::Short:
        return QStringLiteral("short");
    case AttemptOutcome::Answered:
        return QStringLiteral("answered");
    case AttemptOutcome::PortLost:
        return QStringLiteral("port-lost");
    case AttemptOutcome::Flooded:
        return QStringLiteral("flooded");
    }
    // Reached only by a value outside the enumerators, which yields a null string.
    return {};
}
