#pragma once

#include "OperationResults.h"

// Why a read found no device, in a technician's words, from what its attempts recorded: the
// line that follows "Read Parameter Error !". Empty for a read that was answered or stopped.
QString explainReadFailure(const ReadResult &result);

// The same for a write whose port went away while the request was going out.
QString explainLostPort(const QString &portPath);
