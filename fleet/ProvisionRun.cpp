#include "fleet/ProvisionRun.h"

#include "fleet/Station.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <memory>

namespace {

bool isBound(const PlanUnit &unit)
{
    return !unit.port.isEmpty();
}

// The units left to do that the run takes, or that it skips, in the plan's order.
QList<PlanUnit> leftToDo(const ProvisionSetup &setup, const ProvisionOptions &options, bool taken)
{
    QList<PlanUnit> units = setup.resume.remaining();
    QSet<QString> skipped;
    for (const QString &label : options.skip)
        skipped.insert(PlanText::unitKey(label));
    units.removeIf([&](const PlanUnit &unit) {
        return skipped.contains(PlanText::unitKey(unit.unit)) == taken;
    });
    return units;
}

} // namespace

ProvisionRun::ProvisionRun(const ProvisionSetup &setup, const ProvisionOptions &options,
                           ProvisionObserver *observer)
    : m_setup(setup)
    , m_options(options)
    , m_control(observer)
    , m_record(setup, options.tool, options.operatorName, options.stationPorts, options.leaseMs)
    , m_threads(options.portsAtOnce)
{
    Units units = unitsOf(setup, options);
    m_bound = std::move(units.bound);
    m_stationUnits = std::move(units.atStations);
    m_queue = m_stationUnits;
    if (!options.dryRun)
        m_skipped = leftToDo(setup, options, false);
    // Other stations' work ends this one's waits, so that it looks at what comes next.
    m_record.setNewsHandler([this] { m_control.tellNews(); });
}

ProvisionRun::Units ProvisionRun::unitsOf(const ProvisionSetup &setup,
                                          const ProvisionOptions &options)
{
    Units units;
    for (const PlanUnit &unit : leftToDo(setup, options, true))
        (isBound(unit) ? units.bound : units.atStations) << unit;
    // A preview reaches only the units at their own ports.
    if (options.dryRun)
        units.atStations.clear();
    return units;
}

ProvisionRun::~ProvisionRun()
{
    if (m_ran)
        waitForFinished();
    m_threads.waitForDone();
    m_record.close();
}

QList<RunProblem> ProvisionRun::check(const ProvisionSetup &setup, const ProvisionOptions &options)
{
    QList<RunProblem> problems;
    QList<PlanUnit> stationUnits;
    QHash<QString, const PlanUnit *> boundPorts;
    const QList<PlanUnit> remaining = leftToDo(setup, options, true);
    for (const PlanUnit &unit : remaining) {
        if (isBound(unit))
            boundPorts.insert(PortAddress::parse(unit.port).identity(), &unit);
        else
            stationUnits << unit;
    }
    if (options.autoNext && options.stationPorts.isEmpty()) {
        RunProblem problem;
        problem.kind = RunProblem::Kind::AutoNextWithoutStation;
        problems << problem;
    }
    if (!options.dryRun && !stationUnits.isEmpty() && options.stationPorts.isEmpty()) {
        RunProblem problem;
        problem.kind = RunProblem::Kind::NoStation;
        problem.count = int(stationUnits.size());
        problem.unit = stationUnits.first().unit;
        problem.row = stationUnits.first().row;
        problems << problem;
    }

    QHash<QString, QString> seen;
    for (const QString &port : options.stationPorts) {
        RunProblem problem;
        problem.text = port;
        const PortAddress address = PortAddress::parse(port);
        if (port.trimmed().isEmpty() || !address.isValid()) {
            problem.kind = RunProblem::Kind::BadStationPort;
            problems << problem;
            continue;
        }
        const QString identity = address.identity();
        if (seen.contains(identity)) {
            problem.kind = RunProblem::Kind::StationTwice;
            problem.otherText = seen.value(identity);
            problems << problem;
            continue;
        }
        seen.insert(identity, port);
        if (const PlanUnit *bound = boundPorts.value(identity)) {
            problem.kind = RunProblem::Kind::StationBound;
            problem.unit = bound->unit;
            problem.row = bound->row;
            problems << problem;
            continue;
        }
        // A request through such a port carries the line the unit is given, never one made up.
        if (address.kind == PortAddress::Kind::RawTcp && !options.dryRun) {
            for (const PlanUnit &unit : std::as_const(stationUnits)) {
                if (unit.line)
                    continue;
                problem.kind = RunProblem::Kind::StationLineUnknown;
                problem.unit = unit.unit;
                problem.row = unit.row;
                problems << problem;
                break;
            }
        }
    }
    return problems;
}

UnitJob::Options ProvisionRun::unitOptions(const QList<DeviceModel::LineSettings> &candidates) const
{
    UnitJob::Options options;
    options.candidates = candidates;
    options.checkTimeoutMs = m_options.checkTimeoutMs;
    options.dryRun = m_options.dryRun;
    options.writeAhead = m_options.writeAhead;
    return options;
}

QString ProvisionRun::adapterSerialOf(const QString &port) const
{
    // Reads m_serialPorts without a lock, which works because run() fills it before any thread
    // starts.
    return RecordContext::adapterSerialOf(port, m_serialPorts);
}

std::optional<RecordProblem> ProvisionRun::openRecord()
{
    if (!m_opened)
        m_opened = m_options.dryRun ? std::nullopt : m_record.open();
    return *m_opened;
}

RunResult ProvisionRun::run()
{
    start();
    return waitForFinished();
}

void ProvisionRun::start(std::function<void()> finished)
{
    Q_ASSERT(!m_ran);
    m_ran = true;
    m_finished = std::move(finished);
    m_threads.start([this] { begin(); });
}

RunResult ProvisionRun::waitForFinished()
{
    std::unique_lock lock(m_mutex);
    m_ended.wait(lock, [this] { return m_result.has_value(); });
    return *m_result;
}

void ProvisionRun::begin()
{
    const auto local = [](const QString &port) {
        return !PortAddress::parse(port).isNetwork();
    };
    const bool localPorts = std::any_of(m_bound.begin(), m_bound.end(),
                                        [&](const PlanUnit &unit) { return local(unit.port); })
        || (!m_stationUnits.isEmpty()
            && std::any_of(m_options.stationPorts.begin(), m_options.stationPorts.end(), local));
    // One look at the other programs' open files serves every local port of the run, a
    // station's opens again and again included; it begins now, while the record opens and the
    // threads start.
    if (localPorts)
        m_sharedWalk.emplace();

    if (openRecord()) {
        end();
        return;
    }
    recordSkipped();
    // The machine's ports are listed once for every local port's adapter.
    if (localPorts)
        m_serialPorts = availableSerialPorts();

    // The stations first: their operators wait for them; the bound units then in the plan's
    // order, as threads come free.
    const int stations = m_stationUnits.isEmpty() ? 0 : int(m_options.stationPorts.size());
    const qsizetype work = stations + m_bound.size();
    {
        std::lock_guard lock(m_mutex);
        m_workLeft = work;
    }
    if (work == 0) {
        end();
        return;
    }
    for (int station = 0; station < stations; ++station)
        m_threads.start([this, station] {
            workStation(station);
            workEnded();
        });
    for (const PlanUnit &unit : std::as_const(m_bound))
        m_threads.start([this, unit] {
            workBound(unit);
            workEnded();
        });
}

void ProvisionRun::workEnded()
{
    if (lastWorkEnded())
        end();
}

bool ProvisionRun::lastWorkEnded()
{
    std::lock_guard lock(m_mutex);
    return --m_workLeft == 0;
}

void ProvisionRun::end()
{
    // What every station did counts for whether the plan is done.
    if (m_record.isShared() && m_opened && !*m_opened)
        m_record.refresh();
    m_record.close();
    m_sharedWalk.reset();

    RunResult result;
    result.dryRun = m_options.dryRun;
    result.recordProblem = m_opened && *m_opened ? *m_opened : m_record.failure();
    result.ledger = m_record.state();
    result.stopped = m_control.stopRequested();
    result.units.reserve(m_setup.plan.units.size());
    for (const PlanUnit &unit : std::as_const(m_setup.plan.units)) {
        UnitState state;
        state.unit = unit;
        state.before = m_setup.resume.status(unit.unit);
        const QString key = PlanText::unitKey(unit.unit);
        if (const auto found = m_results.constFind(key); found != m_results.constEnd())
            state.last = *found;
        state.attempts = m_attempts.value(key);
        state.done
            = m_options.dryRun ? state.before == ResumeState::Status::Done : m_record.isDone(unit);
        result.units << state;
    }
    m_control.notify([&](ProvisionObserver &observer) { observer.runFinished(result); });
    {
        std::lock_guard lock(m_mutex);
        m_result = std::move(result);
    }
    m_ended.notify_all();
    if (m_finished)
        m_finished();
}

void ProvisionRun::recordSkipped()
{
    for (const PlanUnit &unit : std::as_const(m_skipped)) {
        // Nothing was tried: an outcome without facts.
        RecordEntry entry = m_record.entryFor(unit, unit.port, QString());
        entry.outcome = Outcome::Skipped;
        if (m_record.append(entry)) {
            m_control.requestStop();
            return;
        }
    }
}

bool ProvisionRun::claimBound(const PlanUnit &unit)
{
    const PortAddress address = PortAddress::parse(unit.port);
    // The unit is not worked here, and why is told with it.
    const auto notWorked = [&](const std::function<void(UnitResult &)> &why) {
        UnitResult result;
        result.unit = unit;
        result.port = unit.port;
        result.entry = m_record.entryFor(unit, unit.port, QString());
        result.tried = false;
        why(result);
        finish(result);
        return false;
    };
    const auto passed = [&](UnitResult::Passed why) {
        return notWorked([why](UnitResult &result) { result.passed = why; });
    };
    // A local port that this machine lacks is another machine's.
    if (!address.isNetwork() && !QFileInfo::exists(address.devicePath))
        return passed(UnitResult::Passed::PortNotHere);
    for (;;) {
        const quint64 seen = m_control.news();
        const std::optional<RecordProblem> refused = m_record.claim(unit, unit.port);
        if (!refused)
            return true;
        if (refused->kind == RecordProblem::Kind::Taken && refused->number == 1)
            return passed(UnitResult::Passed::DoneElsewhere);
        if (refused->isUnreachable()) {
            if (!waitForLedger(*refused))
                return false;
            continue;
        }
        if (refused->kind != RecordProblem::Kind::Taken) {
            // The ledger refused: the run stops.
            return notWorked([&](UnitResult &result) { result.recordProblem = refused; });
        }
        // Another station works it now; its claim may run out.
        if (!m_control.waitForNews(seen, Station::SharedPollMs))
            return false;
    }
}

void ProvisionRun::workBound(const PlanUnit &unit)
{
    const QString key = PlanText::unitKey(unit.unit);
    {
        std::lock_guard lock(m_mutex);
        m_boundBegun.insert(key);
        // Set aside while it waited for a thread.
        if (m_setAside.contains(key))
            return;
        m_boundWorking.insert(key, unit.port);
    }
    workBoundUnit(unit);
    std::lock_guard lock(m_mutex);
    m_boundWorking.remove(key);
}

void ProvisionRun::workBoundUnit(const PlanUnit &unit)
{
    for (;;) {
        if (m_record.isShared() && !m_options.dryRun && !claimBound(unit))
            return;
        DeviceJob job(PortAddress::parse(unit.port), m_clock);
        // A unit whose thread starts after the stop is not begun: its port never opens.
        if (!m_control.enlist(job)) {
            m_control.delist(job);
            m_record.release(unit);
            return;
        }
        m_control.notify(
            [&](ProvisionObserver &observer) { observer.unitStarted(unit, unit.port); });
        UnitJob unitJob(
            job, m_record,
            unitOptions(m_options.lines.isEmpty() ? DeviceModel::scanOrder() : m_options.lines));
        unitJob.setObserver(m_control.progress());
        // The result is made in place on the heap: on the stack of the unit's thread its two
        // kilobytes would keep a page more touched for all of the unit's waits, a thousand
        // threads over.
        const std::unique_ptr<UnitResult> result(
            new UnitResult(unitJob.run(unit, unit.port, adapterSerialOf(unit.port))));
        tellRemovedLock(*result);
        m_control.delist(job);
        // The port is released before the record is written.
        job.release();
        const bool claimLost = result->recordProblem
            && result->recordProblem->kind == RecordProblem::Kind::ClaimLost;
        if (claimLost)
            result->passed = UnitResult::Passed::ClaimLost;
        finish(*result);
        // Nothing was sent: the unit is tried again once it is this station's again.
        if (!claimLost || m_control.stopRequested())
            return;
    }
}

Station::Turn ProvisionRun::turnOf(const LedgerTurn &turn) const
{
    Station::Turn made;
    switch (turn.kind) {
    case LedgerTurn::Kind::Unit:
        if (const PlanUnit *unit = m_setup.plan.find(turn.unit)) {
            made.kind = Station::Turn::Kind::Unit;
            made.unit = *unit;
        }
        break;
    case LedgerTurn::Kind::Lost:
        made.kind = Station::Turn::Kind::LedgerLost;
        break;
    case LedgerTurn::Kind::Wait:
    case LedgerTurn::Kind::Done:
        break;
    }
    return made;
}

bool ProvisionRun::waitForLedger(const RecordProblem &problem)
{
    {
        std::lock_guard lock(m_mutex);
        if (!std::exchange(m_ledgerAway, true))
            m_control.notify([&](ProvisionObserver &observer) { observer.ledgerLost(problem); });
    }
    for (;;) {
        const quint64 seen = m_control.news();
        if (m_record.isReachable())
            break;
        if (!m_control.waitForNews(seen, Station::SharedPollMs))
            return false;
    }
    std::lock_guard lock(m_mutex);
    if (std::exchange(m_ledgerAway, false))
        m_control.notify([&](ProvisionObserver &observer) { observer.ledgerBack(); });
    return true;
}

void ProvisionRun::workStation(int station)
{
    const QString port = m_options.stationPorts.at(station);
    const bool shared = m_record.isShared();
    const auto lostProblem = [this] {
        RecordProblem lost;
        lost.kind = RecordProblem::Kind::Server;
        lost.server.kind = PostgresProblem::Kind::Lost;
        return m_record.failure().value_or(lost);
    };
    Station::Run run{
        m_control,
        m_record,
        m_clock,
        [this, shared, station]() -> Station::Turn {
            if (!shared) {
                std::lock_guard lock(m_mutex);
                m_recalled.remove(station);
                if (m_control.stopRequested() || m_queue.isEmpty()) {
                    stationEnded(station);
                    return {};
                }
                m_askedAt.insert(station, m_queue.takeFirst());
                return {Station::Turn::Kind::Unit, m_askedAt.value(station)};
            }
            // The next unit this station would be given; while the others hold the last ones,
            // the station waits: a claim that runs out comes back.
            for (;;) {
                if (m_control.stopRequested())
                    return {};
                const quint64 seen = m_control.news();
                const LedgerTurn turn = m_record.stationTurn(false);
                if (turn.kind == LedgerTurn::Kind::Wait) {
                    if (!m_control.waitForNews(seen, Station::SharedPollMs))
                        return {};
                    continue;
                }
                return turnOf(turn);
            }
        },
        [this, shared, station](const PlanUnit &asked) -> Station::Turn {
            if (!shared) {
                std::lock_guard lock(m_mutex);
                // Taken back while its device was being found: the station asks anew.
                if (m_recalled.remove(station))
                    return {};
                m_askedAt.remove(station);
                m_working.insert(PlanText::unitKey(asked.unit), station);
                return {Station::Turn::Kind::Unit, asked};
            }
            return turnOf(m_record.stationTurn(true));
        },
        [this] {
            if (!m_options.lines.isEmpty())
                return m_options.lines;
            std::lock_guard lock(m_mutex);
            return DeviceModel::scanOrder(m_newDeviceLine);
        },
        [this](const DeviceModel::LineSettings &line) {
            std::lock_guard lock(m_mutex);
            m_newDeviceLine = line;
        },
        [this](UnitResult &result, const std::function<void()> &releasePort) {
            finish(result, releasePort);
        },
        [this, lostProblem] { return waitForLedger(lostProblem()); },
    };
    if (m_options.askLabel) {
        run.askForLabel = [this, station] {
            return askForLabel(station);
        };
        run.pickedUnit = [this, station] {
            return pickedUnit(station);
        };
    } else if (!shared) {
        run.keepsAsking = [this, station] {
            std::lock_guard lock(m_mutex);
            return !m_recalled.contains(station);
        };
    }
    Station(station, port, adapterSerialOf(port), m_options.autoNext, unitOptions(m_options.lines),
            run)
        .work();
    std::lock_guard lock(m_mutex);
    stationEnded(station);
}

void ProvisionRun::stationEnded(int station)
{
    m_stationsEnded.insert(station);
    m_askedAt.remove(station);
}

bool ProvisionRun::askForLabel(int station)
{
    std::lock_guard lock(m_mutex);
    m_picked.remove(station);
    const bool left
        = std::any_of(m_stationUnits.begin(), m_stationUnits.end(), [this](const PlanUnit &unit) {
              return !m_taken.contains(PlanText::unitKey(unit.unit));
          });
    if (!left || m_control.stopRequested()) {
        stationEnded(station);
        return false;
    }
    m_asking.insert(station);
    return true;
}

bool ProvisionRun::isAskingForLabel(int station) const
{
    std::lock_guard lock(m_mutex);
    return m_asking.contains(station);
}

std::optional<PlanUnit> ProvisionRun::pickedUnit(int station)
{
    std::lock_guard lock(m_mutex);
    return m_picked.value(station);
}

std::optional<LabelRefusal> ProvisionRun::pickUnit(int station, const QString &label)
{
    LabelRefusal refusal;
    refusal.label = PlanText::stripBlanks(label);
    const QString key = PlanText::unitKey(label);
    const PlanUnit *unit = m_setup.plan.find(label);
    if (unit)
        refusal.unit = *unit;
    std::lock_guard lock(m_mutex);
    if (!m_asking.contains(station)) {
        refusal.kind = LabelRefusal::Kind::NotAsked;
        return refusal;
    }
    if (!unit) {
        refusal.kind = LabelRefusal::Kind::NotInPlan;
        return refusal;
    }
    if (const auto working = m_working.constFind(key); working != m_working.constEnd()) {
        refusal.kind = LabelRefusal::Kind::AtAnotherStation;
        refusal.port = m_options.stationPorts.value(*working);
        return refusal;
    }
    if (!m_redone.contains(key) && m_record.isDone(*unit)) {
        refusal.kind = LabelRefusal::Kind::Done;
        refusal.last = m_record.lastEntry(unit->unit);
        return refusal;
    }
    if (isBound(*unit)) {
        refusal.kind = LabelRefusal::Kind::OwnPort;
        refusal.port = unit->port;
        return refusal;
    }
    if (m_setAside.contains(key)
        || std::none_of(m_stationUnits.begin(), m_stationUnits.end(), [&](const PlanUnit &left) {
               return PlanText::unitKey(left.unit) == key;
           })) {
        refusal.kind = LabelRefusal::Kind::NotInRun;
        return refusal;
    }
    m_asking.remove(station);
    m_picked.insert(station, *unit);
    m_working.insert(key, station);
    m_taken.insert(key);
    m_control.confirm(station);
    releaseAskingWhenAllTaken();
    return std::nullopt;
}

void ProvisionRun::releaseAskingWhenAllTaken()
{
    // The last unit is taken: a station still asking has nothing left to ask for.
    if (std::all_of(m_stationUnits.begin(), m_stationUnits.end(), [this](const PlanUnit &left) {
            return m_taken.contains(PlanText::unitKey(left.unit));
        })) {
        for (int other : std::as_const(m_asking)) {
            m_picked.insert(other, std::nullopt);
            m_control.confirm(other);
            // Ends now for a redo: it asks for nothing more.
            stationEnded(other);
        }
        m_asking.clear();
    }
}

std::optional<UnitChangeRefusal> ProvisionRun::changeRefused(const PlanUnit *unit,
                                                             const QString &label) const
{
    UnitChangeRefusal refusal;
    if (!unit) {
        refusal.unit.unit = PlanText::stripBlanks(label);
        return refusal;
    }
    refusal.unit = *unit;
    const QString key = PlanText::unitKey(unit->unit);
    // A preview records nothing, and a shared ledger's stations take their units from it.
    if (m_options.dryRun || m_record.isShared() || m_result || m_workLeft == 0
        || m_control.stopRequested()) {
        refusal.kind = UnitChangeRefusal::Kind::NotNow;
        return refusal;
    }
    if (const auto at = m_working.constFind(key); at != m_working.constEnd()) {
        refusal.kind = UnitChangeRefusal::Kind::Working;
        refusal.port = m_options.stationPorts.value(*at);
        return refusal;
    }
    if (const auto at = m_boundWorking.constFind(key); at != m_boundWorking.constEnd()) {
        refusal.kind = UnitChangeRefusal::Kind::Working;
        refusal.port = *at;
        return refusal;
    }
    return std::nullopt;
}

std::optional<UnitChangeRefusal> ProvisionRun::redoUnit(const QString &label)
{
    const PlanUnit *unit = m_setup.plan.find(label);
    {
        std::lock_guard lock(m_mutex);
        if (std::optional<UnitChangeRefusal> refused = changeRefused(unit, label))
            return refused;
        const QString key = PlanText::unitKey(unit->unit);
        const auto sameUnit = [&](const PlanUnit &other) {
            return PlanText::unitKey(other.unit) == key;
        };
        if (isBound(*unit)) {
            m_setAside.remove(key);
            // Still waiting for a thread: it is worked as it is.
            if (std::any_of(m_bound.begin(), m_bound.end(), sameUnit)
                && !m_boundBegun.contains(key))
                return std::nullopt;
            ++m_workLeft;
            m_threads.start([this, unit = *unit] {
                workBound(unit);
                workEnded();
            });
            return std::nullopt;
        }
        const int stations = int(m_options.stationPorts.size());
        if (m_stationUnits.isEmpty() || m_stationsEnded.size() >= stations) {
            UnitChangeRefusal refusal;
            refusal.kind = UnitChangeRefusal::Kind::NoStation;
            refusal.unit = *unit;
            return refusal;
        }
        m_setAside.remove(key);
        m_redone.insert(key);
        m_taken.remove(key);
        if (std::none_of(m_stationUnits.begin(), m_stationUnits.end(), sameUnit))
            m_stationUnits << *unit;
        if (!m_options.askLabel) {
            // Next in turn; a station asking for another unit now asks for this one first.
            m_queue.removeIf(sameUnit);
            m_queue.prepend(*unit);
            for (int station = 0; station < stations; ++station) {
                const auto asked = m_askedAt.constFind(station);
                if (asked == m_askedAt.constEnd() || m_recalled.contains(station))
                    continue;
                if (!sameUnit(*asked))
                    m_queue.insert(1, *asked);
                m_askedAt.remove(station);
                m_recalled.insert(station);
                break;
            }
        }
    }
    m_control.tellNews();
    return std::nullopt;
}

std::optional<UnitChangeRefusal> ProvisionRun::skipUnit(const QString &label)
{
    const PlanUnit *unit = m_setup.plan.find(label);
    {
        std::lock_guard lock(m_mutex);
        if (std::optional<UnitChangeRefusal> refused = changeRefused(unit, label))
            return refused;
        const QString key = PlanText::unitKey(unit->unit);
        UnitChangeRefusal refusal;
        refusal.unit = *unit;
        if (m_setAside.contains(key)) {
            refusal.kind = UnitChangeRefusal::Kind::SetAside;
            return refusal;
        }
        if (!m_redone.contains(key) && m_record.isDone(*unit)) {
            refusal.kind = UnitChangeRefusal::Kind::Done;
            return refusal;
        }
        // The run does not end before the skip is recorded and told.
        ++m_workLeft;
        m_setAside.insert(key);
        m_redone.remove(key);
        m_taken.insert(key);
        releaseAskingWhenAllTaken();
        m_queue.removeIf(
            [&](const PlanUnit &other) { return PlanText::unitKey(other.unit) == key; });
        for (auto asked = m_askedAt.begin(); asked != m_askedAt.end(); ++asked) {
            if (PlanText::unitKey(asked->unit) == key) {
                m_recalled.insert(asked.key());
                m_askedAt.erase(asked);
                break;
            }
        }
    }
    // Nothing was tried: an outcome without facts, on disk before the station moves on.
    UnitResult result;
    result.unit = *unit;
    result.port = unit->port;
    result.tried = false;
    result.setAside = true;
    result.entry = m_record.entryFor(*unit, unit->port, QString());
    result.entry.outcome = Outcome::Skipped;
    result.recordProblem = m_record.append(result.entry);
    result.recorded = !result.recordProblem;
    if (result.recordProblem)
        m_control.requestStop();
    m_control.notify([&](ProvisionObserver &observer) { observer.unitFinished(result); });
    m_control.tellNews();
    // The run's end is told from its own threads, never from the caller's (a window's).
    if (lastWorkEnded())
        m_threads.start([this] { end(); });
    return std::nullopt;
}

void ProvisionRun::finish(UnitResult &result, const std::function<void()> &releasePort)
{
    const ReadResult &read = result.update.read;
    // A unit stopped before its port opened was never tried: nothing is known of it.
    const bool tried
        = result.tried && (read.portOpened || read.ending != ReadResult::Ending::Stopped);
    // What the station did is appended even when the shared ledger cannot take it now: once it
    // is back, before anything else goes out. A claim lost sent nothing, and another station
    // may be writing the unit now: nothing of this attempt is appended.
    // A station's device that is another unit's was no attempt at the unit asked for: the station
    // names it and asks for that unit again, and the record holds nothing of it.
    const bool anotherUnitsDevice = result.again && result.station >= 0;
    const bool toAppend = !m_options.dryRun && tried && !anotherUnitsDevice
        && (!result.recordProblem || result.recordProblem->isUnreachable());
    if (toAppend)
        appendOutcome(result, releasePort);
    if (!m_options.dryRun)
        m_record.release(result.unit);
    // Without its record no unit may go on: what it did would be lost.
    if (result.recordProblem && !result.recordProblem->isPassing())
        m_control.requestStop();
    keep(result, tried);
    m_control.notify([&](ProvisionObserver &observer) { observer.unitFinished(result); });
}

void ProvisionRun::tellRemovedLock(const UnitResult &result)
{
    // The port opened for the unit's first request, read or write.
    if (const std::optional<StaleLock> removed = result.update.read.removedLock
            ? result.update.read.removedLock
            : result.update.write.removedLock)
        m_control.notify([&](ProvisionObserver &observer) {
            observer.staleLockRemoved(result.unit.port, *removed);
        });
}

void ProvisionRun::appendOutcome(UnitResult &result, const std::function<void()> &releasePort)
{
    for (;;) {
        result.recordProblem = m_record.append(result.entry);
        if (!result.recordProblem || !result.recordProblem->isUnreachable())
            break;
        if (releasePort)
            releasePort();
        if (!waitForLedger(*result.recordProblem))
            break;
    }
    result.recorded = !result.recordProblem;
    // Nothing was sent, and the unit is another station's now.
    if (result.recordProblem && result.recordProblem->kind == RecordProblem::Kind::ClaimLost)
        result.passed = UnitResult::Passed::ClaimLost;
}

void ProvisionRun::keep(const UnitResult &result, bool tried)
{
    const bool anotherUnitsDevice = result.again && result.station >= 0;
    std::lock_guard lock(m_mutex);
    const QString key = PlanText::unitKey(result.unit.unit);
    m_working.remove(key);
    m_boundWorking.remove(key);
    // Another unit's device was connected: the label may be given again, or the station asks
    // for the unit again.
    if (result.again)
        m_taken.remove(key);
    if (anotherUnitsDevice && !m_options.askLabel && !m_record.isShared())
        m_askedAt.insert(result.station, result.unit);
    if (tried && result.passed == UnitResult::Passed::No && !anotherUnitsDevice) {
        m_results.insert(key, result);
        ++m_attempts[key];
    }
}
