#include "fleet/Station.h"

#include <QElapsedTimer>

namespace {

// When the attempt that a read's answer came to began: the unit's time is counted from there,
// not from the attempts made before its device was connected.
class AttemptClock : public JobObserver
{
public:
    void attemptStarted(int, int, const DeviceModel::LineSettings &) override { m_timer.start(); }
    qint64 elapsedMs() const { return m_timer.isValid() ? m_timer.elapsed() : 0; }

private:
    QElapsedTimer m_timer;
};

} // namespace

Station::Station(int index, const QString &port, const QString &adapterSerial, bool autoNext,
                 const UnitJob::Options &options, const Run &run)
    : m_index(index)
    , m_port(port)
    , m_address(PortAddress::parse(port))
    , m_adapterSerial(adapterSerial)
    , m_autoNext(autoNext)
    , m_options(options)
    , m_run(run)
{ }

Station::~Station()
{
    dropJob();
}

bool Station::LastDevice::holds(const DeviceModel::DeviceSettings &device, bool lineFixed) const
{
    return std::any_of(values.begin(), values.end(), [&](const DeviceModel::DeviceSettings &v) {
        return v.address == device.address && v.channel == device.channel
            && (lineFixed || v.line == device.line);
    });
}

bool Station::LastDevice::goneFrom(const QList<DeviceModel::LineSettings> &lines) const
{
    return std::all_of(values.begin(), values.end(), [&](const DeviceModel::DeviceSettings &v) {
        return lines.contains(v.line);
    });
}

bool Station::portFailed(const ReadResult &read)
{
    return read.ending == ReadResult::Ending::PortNotOpened
        || read.ending == ReadResult::Ending::PortLost
        || read.ending == ReadResult::Ending::LineNotSet;
}

DeviceJob &Station::job()
{
    if (!m_job) {
        m_job = std::make_unique<DeviceJob>(m_address, m_run.clock);
        m_run.control.enlist(*m_job);
    }
    return *m_job;
}

void Station::dropJob()
{
    if (!m_job)
        return;
    m_run.control.delist(*m_job);
    // The port closes here.
    m_job.reset();
}

Station::LastDevice Station::lastDeviceOf(const UnitResult &result)
{
    LastDevice last;
    const UpdateResult &update = result.update;
    // A device that answered after the write holds what it answered; a new device that holds
    // what this one held before is another.
    if (update.write.readBack) {
        last.values << *update.write.readBack;
        return last;
    }
    if (update.before)
        last.values << *update.before;
    // A request that went out unconfirmed may have been taken.
    if (update.decision == UpdateResult::Decision::Written
        && update.write.ending != WriteResult::Ending::Stopped
        && update.write.ending != WriteResult::Ending::OutOfRange
        && update.write.ending != WriteResult::Ending::LineNotSet)
        last.values << update.target;
    return last;
}

std::optional<Station::Found::Kind> Station::newsFor(const ConnectRequest &request, Look &look)
{
    // A record file has nothing to ask: the news is seen.
    if (!m_run.record.isShared()) {
        look.seen = m_run.control.news();
        return std::nullopt;
    }
    if (!m_run.record.isReachable())
        return Found::Kind::LedgerLost;
    const quint64 news = m_run.control.news();
    if (news == look.seen && look.since.isValid() && look.since.elapsed() < SharedPollMs)
        return std::nullopt;
    look.seen = news;
    look.since.start();
    const LedgerTurn next = m_run.record.stationTurn(false);
    if (next.kind == LedgerTurn::Kind::Lost)
        return Found::Kind::LedgerLost;
    if (next.kind != LedgerTurn::Kind::Unit
        || PlanText::unitKey(next.unit) != PlanText::unitKey(request.unit.unit))
        return Found::Kind::AskAgain;
    return std::nullopt;
}

bool Station::keepsAsking() const
{
    return !m_run.keepsAsking || m_run.keepsAsking();
}

Station::Found Station::waitForUnit(const ConnectRequest &request)
{
    return m_autoNext ? waitForDevice(request) : waitForConfirmation(request);
}

Station::Found Station::waitForConfirmation(const ConnectRequest &request)
{
    // The run's news wakes the wait: a request the run took back, or (a shared ledger) another
    // unit coming next, is asked anew.
    Look look{m_run.control.news(), {}};
    look.since.start();
    for (;;) {
        if (!keepsAsking())
            return {Found::Kind::AskAgain};
        switch (m_run.control.waitForConfirmation(m_index, look.seen, SharedPollMs)) {
        case RunControl::Waited::Confirmed:
            return {Found::Kind::Device};
        case RunControl::Waited::Stopped:
            return {Found::Kind::Stopped};
        case RunControl::Waited::News:
            break;
        }
        if (const std::optional<Found::Kind> news = newsFor(request, look))
            return {*news};
    }
}

Station::Found Station::waitForDevice(const ConnectRequest &request)
{
    int retryMs = StationRetryMs;
    bool failing = false;
    QString toldAgain;
    Look look{m_run.control.news(), {}};
    look.since.start();
    for (int poll = 0;; ++poll) {
        if (m_run.control.stopRequested())
            return {};
        if (!keepsAsking())
            return {Found::Kind::AskAgain};
        if (const std::optional<Found::Kind> news = newsFor(request, look))
            return {*news};
        QList<DeviceModel::LineSettings> candidates = m_run.candidates();
        const bool wholeScan = poll % FullScanEvery == 0 || candidates.size() <= 1;
        if (!wholeScan) {
            candidates = candidates.mid(0, 1);
        } else if (m_newDeviceSeen && candidates.size() > 1) {
            // The units of a batch mostly come at the line settings the last new one answered
            // at: a whole scan goes back to them between the others, so a unit connected while
            // it runs waits an attempt or two, not the rest of the scan.
            QList<DeviceModel::LineSettings> interleaved;
            for (qsizetype i = 1; i < candidates.size(); ++i)
                interleaved << candidates.first() << candidates.at(i);
            candidates = interleaved;
        }
        AttemptClock clock;
        job().setObserver(&clock);
        ReadResult read = job().read(candidates);
        job().setObserver(nullptr);
        if (read.removedLock)
            m_run.control.notify([&](ProvisionObserver &observer) {
                observer.staleLockRemoved(request.port, *read.removedLock);
            });
        if (read.ending == ReadResult::Ending::Stopped)
            return {};
        if (portFailed(read)) {
            if (!failing)
                m_run.control.notify([&](ProvisionObserver &observer) {
                    observer.stationPortFailed(request, read);
                });
            failing = true;
            dropJob();
            if (!m_run.control.pause(retryMs))
                return {};
            retryMs = std::min(2 * retryMs, StationRetryMaxMs);
            continue;
        }
        if (failing) {
            m_run.control.notify(
                [&](ProvisionObserver &observer) { observer.stationPortBack(request); });
            failing = false;
            retryMs = StationRetryMs;
        }
        if (read.ending != ReadResult::Ending::Answered) {
            // Nobody is connected: whoever answers next is another device. Silence at one line
            // says nothing of a device at another, but silence at every line the last device
            // may answer at says it was taken away.
            QList<DeviceModel::LineSettings> silent;
            for (const Attempt &attempt : std::as_const(read.attempts))
                if (attempt.outcome == AttemptOutcome::Silent)
                    silent << attempt.line;
            if (wholeScan || (!read.lineFixed && m_last.goneFrom(silent))) {
                m_last = {};
                toldAgain.clear();
            }
            continue;
        }
        DeviceModel::DeviceSettings held = *read.device;
        if (read.lineFixed && request.unit.line)
            held.line = *request.unit.line;
        // The device worked on last is the one asked for when its unit is redone.
        if (m_last.holds(held, read.lineFixed)
            && PlanText::unitKey(request.unit.unit) != PlanText::unitKey(m_lastUnit))
            continue;
        if (const std::optional<ResumeState::Given> given = m_run.record.givenTo(held);
            given && PlanText::unitKey(given->unit) != PlanText::unitKey(request.unit.unit)) {
            if (given->unit != toldAgain)
                m_run.control.notify(
                    [&](ProvisionObserver &observer) { observer.sameUnitAgain(request, *given); });
            toldAgain = given->unit;
            continue;
        }
        m_foundTookMs = clock.elapsedMs();
        return {Found::Kind::Device, read};
    }
}

void Station::work()
{
    const bool askLabel = bool(m_run.askForLabel);
    // The unit asked for; asked again after another unit's device answered (the record file),
    // or the next one as the ledger says, or the one whose label the operator gave.
    std::optional<PlanUnit> asked;
    for (;;) {
        if (m_run.control.stopRequested())
            break;
        if (!askLabel && !asked) {
            const Turn next = m_run.nextUnit();
            if (next.kind == Turn::Kind::Done)
                break;
            if (next.kind == Turn::Kind::LedgerLost) {
                dropJob();
                if (!m_run.waitForLedger())
                    break;
                continue;
            }
            asked = next.unit;
        }
        ConnectRequest request{m_index, m_port, asked.value_or(PlanUnit{}), m_autoNext, m_lastUnit};
        request.askLabel = askLabel;
        if (asked)
            request.inDoubt = m_run.record.unsettledIntent(asked->unit);
        m_run.control.expectConfirmation(m_index);
        if (askLabel && !m_run.askForLabel())
            break;
        m_run.control.notify(
            [&](ProvisionObserver &observer) { observer.connectRequested(request); });
        // The label is the operator's word that the unit is connected, unless the station then
        // waits for its device.
        if (askLabel) {
            if (!m_run.control.waitForConfirmation(m_index))
                break;
            asked = m_run.pickedUnit();
            if (!asked)
                break;
            request.unit = *asked;
        }
        m_foundTookMs = 0;
        const Found found
            = askLabel && !m_autoNext ? Found{Found::Kind::Device, {}} : waitForUnit(request);
        if (found.kind == Found::Kind::Stopped)
            break;
        if (found.kind == Found::Kind::AskAgain) {
            asked.reset();
            continue;
        }
        if (found.kind == Found::Kind::LedgerLost) {
            dropJob();
            asked.reset();
            if (!m_run.waitForLedger())
                break;
            continue;
        }
        // The device is there: now the unit is this station's.
        const Turn taken = m_run.takeUnit(*asked);
        if (taken.kind != Turn::Kind::Unit) {
            if (taken.kind == Turn::Kind::LedgerLost) {
                dropJob();
                if (!m_run.waitForLedger())
                    break;
            }
            asked.reset();
            continue;
        }
        const PlanUnit unit = taken.unit;
        if (PlanText::unitKey(unit.unit) != PlanText::unitKey(asked->unit))
            m_run.control.notify(
                [&](ProvisionObserver &observer) { observer.stationGivenOther(request, unit); });
        m_run.control.notify(
            [&](ProvisionObserver &observer) { observer.unitStarted(unit, m_port); });
        UnitJob::Options options = m_options;
        options.candidates = m_run.candidates();
        UnitJob unitJob(job(), m_run.record, options);
        unitJob.setObserver(m_run.control.progress());
        UnitResult result = unitJob.run(unit, m_port, m_adapterSerial, found.read, m_foundTookMs);
        result.station = m_index;
        result.lastUnit = m_lastUnit;
        if (result.recordProblem && result.recordProblem->kind == RecordProblem::Kind::ClaimLost)
            result.passed = UnitResult::Passed::ClaimLost;
        const ReadResult &read = result.update.read;
        const bool again = result.again.has_value();
        if (read.ending == ReadResult::Ending::Answered && !again && !read.lineFixed) {
            m_run.newDeviceAt(read.device->line);
            m_newDeviceSeen = true;
        }
        if (!again) {
            m_last = lastDeviceOf(result);
            m_lastUnit = unit.unit;
        }
        if (result.entry.outcome == Outcome::PortError)
            dropJob();
        m_run.finish(result, [this] { dropJob(); });
        if (m_run.control.stopRequested())
            break;
        // Another unit's device: the same unit is asked for again (by its label, when labels
        // are asked for; a shared ledger gave it back, and says which comes next); a claim lost
        // is asked for anew.
        asked.reset();
        if (again && !askLabel && !m_run.record.isShared())
            asked = unit;
    }
    dropJob();
}
