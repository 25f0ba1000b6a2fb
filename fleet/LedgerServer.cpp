/*
 * Reaches a ledger on a server through a module loaded at run time, and reads a plan's record
 * through it. The static calls share one load result: with a module they forward to it, without
 * one they answer with a ModuleMissing problem, a ledger that refuses to open, or an empty text.
 * readPlan() builds on connect(), then looks up the plan, then streams its entries into a record.
 */
#include "fleet/LedgerServer.h"

#include "utils/ProgramModule.h"

#include <QFileInfo>

namespace {

const QString ModuleName = QStringLiteral("ostrel-postgres-ledger");

struct LoadedModule
{
    // Null when the maker could not be resolved; problem then holds the reason. Nothing here
    // deletes it.
    LedgerServerModule *module = nullptr;
    QString problem;
};

// Loaded once, on the first ledger on a server, and kept for the program's life: the ledgers
// it makes run its code until their end.
const LoadedModule &loadedModule()
{
    // A failed load is kept as well: later calls get the same problem and do not try again.
    static const LoadedModule module = [] {
        LoadedModule loaded;
        if (auto maker = reinterpret_cast<LedgerServerModuleMaker>(
                ProgramModule::resolve(ModuleName, "ostrelLedgerServerModule", &loaded.problem)))
            loaded.module = maker();
        return loaded;
    }();
    return module;
}

RecordProblem moduleMissing()
{
    RecordProblem problem;
    problem.kind = RecordProblem::Kind::ModuleMissing;
    problem.text = loadedModule().problem;
    return problem;
}

// Stands for a run's ledger when the module cannot be loaded: nothing opens.
class UnavailableLedger : public Ledger
{
public:
    QString location() const override { return {}; }
    LedgerCheck stream(const std::function<void(const RecordEntry &)> &) override
    {
        LedgerCheck check;
        check.exists = true;
        check.problems << moduleMissing();
        return check;
    }
    std::optional<RecordProblem> open(const RecordHeader &, const LedgerOpening &) override
    {
        return moduleMissing();
    }
    bool isOpen() const override { return false; }
    std::optional<RecordProblem> claim(const PlanUnit &, const QString &) override
    {
        return moduleMissing();
    }
    std::optional<RecordProblem> append(QList<RecordEntry> &) override { return moduleMissing(); }
    const LedgerState &state() const override { return m_state; }
    LedgerHead head() const override { return {}; }
    void close() override { }
    // stationTurn() is not overridden, so it answers Done and a station is never handed a unit.
    bool isShared() const override { return true; }

private:
    LedgerState m_state;
};

} // namespace

LedgerServer::Connected LedgerServer::connect(const QString &text, const QString &tool,
                                              bool makeTables)
{
    if (LedgerServerModule *module = loadedModule().module)
        return module->connect(text, tool, makeTables);
    Connected failed;
    failed.problem = moduleMissing();
    return failed;
}

std::unique_ptr<Ledger> LedgerServer::runLedger(const SharedLedgerRun &run)
{
    if (LedgerServerModule *module = loadedModule().module)
        return module->runLedger(run);
    return std::make_unique<UnavailableLedger>();
}

LedgerServer::PlanRecord LedgerServer::readPlan(const QString &text, const QString &tool,
                                                const QString &name, const QByteArray &sha256,
                                                bool makeTables,
                                                const std::optional<LedgerHead> &expect,
                                                LedgerState::Facts facts)
{
    PlanRecord read;
    Connected connected = connect(text, tool, makeTables);
    // Without the module shownText() is empty too, and the path is then the bare name, with no
    // empty brackets after it.
    const QString shown = connected.server ? connected.server->location() : shownText(text);
    read.record.path = shown.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, shown);
    if (!connected.server) {
        read.record.check.exists = true;
        // Relies on connect() setting problem whenever it returns no server.
        read.record.check.problems << *connected.problem;
        return read;
    }
    // Handed over before the lookup, so the caller has the connection even when the plan is not
    // found or the lookup fails.
    read.server = std::move(connected.server);
    std::optional<RecordProblem> problem;
    read.plan = read.server->findPlan(name, sha256, problem);
    if (problem) {
        read.record.check.exists = true;
        read.record.check.problems << *problem;
        return read;
    }
    // Not an error: the record keeps its path and has no problem added.
    if (!read.plan)
        return read;
    LedgerServer &server = *read.server;
    const LedgerPlan &plan = *read.plan;
    // Replaces the whole record, path included. The path now takes plan.name, which can differ
    // from name because findPlan() matches the file's SHA-256 under whatever name it was stored.
    read.record = Record::readThrough(
        QStringLiteral("%1 (%2)").arg(plan.name, shown),
        [&](const std::function<void(const RecordEntry &)> &visit) {
            return server.stream(plan, visit);
        },
        expect, facts);
    return read;
}

QString LedgerServer::planName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // Cuts only this ending, in any case: "plans/north.v2.CSV" gives "north.v2", while "north.txt"
    // stays whole.
    return name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ? name.chopped(4) : name;
}

QString LedgerServer::shownText(const QString &text)
{
    if (LedgerServerModule *module = loadedModule().module)
        return module->shownText(text);
    return {};
}
