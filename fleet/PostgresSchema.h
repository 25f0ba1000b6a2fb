#pragma once

#include "fleet/PostgresConnection.h"

#include <optional>

// The ledger's tables on a PostgreSQL server, in a schema of their own ("ostrel"):
//   plans           one row per plan name, with the network it gives addresses on, if any;
//   plan_versions   each plan file stored, by its SHA-256, with its bytes;
//   units           the units of a plan's latest version: one unit once, one address once per
//                   plan, and one address once per network among all plans that name it; and
//                   each unit's claim: which station works it now, until when (its lease),
//                   whether it is done;
//   stations        the stations that work or worked a plan, and when each was last seen;
//   entries         the ledger's entries, appended only, each chained to the one before it
//                   in its plan (a trigger refuses any other), never changed or removed (a
//                   trigger refuses UPDATE, DELETE and TRUNCATE, whoever asks).
// Every entry, claim taken or given back, and station come or gone is announced on the notification
// channel "ostrel_ledger" with the plan's id, for live views.
namespace PostgresSchema {

constexpr int Version = 1;
inline constexpr char Name[] = "ostrel";
inline constexpr char NotificationChannel[] = "ostrel_ledger";

struct State
{
    int version = 0;
    // This start made the tables (the program says so).
    bool created = false;
};

struct Outcome
{
    State state;
    std::optional<Problem> problem;
};

// Checks the schema's version, making the tables first when there are none (tool, "ostrel-cli
// 4.5.2.0", is kept as their maker). Several stations starting at once make them once.
Outcome ensure(PostgresConnection &connection, const QString &tool);
// The same without making anything: version 0 when there are no tables yet.
Outcome inspect(PostgresConnection &connection);

// Gives role what a station needs and nothing more: it reads everything, adds plans and
// entries, and changes only units (their claims) and stations; it can neither change nor remove an
// entry, nor change the schema. Run by the schema's owner.
std::optional<PostgresProblem> grantStationRights(PostgresConnection &connection,
                                                  const QString &role);

// role quoted as an SQL identifier.
QString quotedIdentifier(const QString &name);

} // namespace PostgresSchema
