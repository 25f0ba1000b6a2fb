#pragma once

#include "fleet/RecordEntry.h"

#include <QColor>
#include <QIcon>

class QStyle;

// How a unit's state looks wherever the provisioning window shows it (its row, a station's
// tile): a light background that dark text stays readable on, and an icon, so that colour is
// never the only sign of an outcome.
namespace OutcomeLook {

enum class Kind : quint8 { None, Working, Done, Failed, Passed };

// Passed: skipped or stopped, neither done nor failed.
Kind kindOf(std::optional<Outcome> outcome, bool working = false);
// Invalid for None.
QColor background(Kind kind);
// Null for None.
QIcon icon(Kind kind, const QStyle *style);

} // namespace OutcomeLook
