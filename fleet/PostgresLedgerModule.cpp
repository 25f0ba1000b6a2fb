// The ledger on a PostgreSQL server as a module of its own: the programs load it, and Qt SQL
// and libpq with it, only when such a ledger is first asked for.
#include "fleet/PostgresLedger.h"
#include "fleet/PostgresLedgerServer.h"

#include <QtGlobal>

namespace {

class PostgresLedgerModule : public LedgerServerModule
{
public:
    LedgerServer::Connected connect(const QString &text, const QString &tool,
                                    bool makeTables) override
    {
        auto server = std::make_unique<PostgresLedgerServer>(tool);
        LedgerServer::Connected connected;
        connected.problem = server->connect(text, makeTables);
        if (!connected.problem)
            connected.server = std::move(server);
        return connected;
    }

    std::unique_ptr<Ledger> runLedger(const SharedLedgerRun &run) override
    {
        return std::make_unique<PostgresLedger>(run);
    }

    QString shownText(const QString &text) override
    {
        return PostgresConnectionInfo::parse(text).shownText();
    }
};

} // namespace

extern "C" Q_DECL_EXPORT LedgerServerModule *ostrelLedgerServerModule()
{
    static PostgresLedgerModule module;
    return &module;
}
