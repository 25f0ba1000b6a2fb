#include "utils/ArgumentsOnly.h"

#include <QtGlobal>

namespace ArgumentsOnly {

bool isAsked()
{
    return !qEnvironmentVariableIsEmpty("OSTREL_ARGUMENTS_ONLY");
}

} // namespace ArgumentsOnly
