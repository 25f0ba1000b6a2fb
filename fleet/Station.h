#pragma once

#include "fleet/RunControl.h"
#include "fleet/RunRecord.h"
#include "fleet/UnitJob.h"

#include <QElapsedTimer>

#include <functional>
#include <memory>

// One station: a port where units are connected one after another, each asked for by name.
// Without auto-next the operator confirms each (ProvisionRun::confirmConnected). With auto-next
// the station reads its port until a device answers that is not the one worked on last (one
// answering with other values than it was left with, or any once a whole scan found the line
// empty); a device the record says another unit was given is named and passed over. The read that
// found the device is the unit's read, so a unit takes no more than its read, write and check. A
// port that fails while the station waits is tried again less and less often, up to
// StationRetryMaxMs, so a missing adapter or server neither spins nor floods the trace. Runs on a
// thread of its own; the run's stop ends it at once and releases the port.
class Station
{
public:
    static constexpr int StationRetryMs = 500;
    static constexpr int StationRetryMaxMs = 5000;
    // While it waits, a station reads at the line settings a new device most likely uses (the
    // first candidate), and at every candidate only this often: a new device there is found
    // within a read at one line, one elsewhere within a few scans.
    static constexpr int FullScanEvery = 3;

    // How often a station of a ledger that several stations share looks again at what comes
    // next when no news came: the server's notifications make it sooner.
    static constexpr int SharedPollMs = 2000;

    // What a station is to do next.
    struct Turn
    {
        enum class Kind : quint8 {
            // Ask for unit, or (once its device is there) work it.
            Unit,
            // Nothing is left for this station.
            Done,
            // The ledger that several stations share cannot be reached.
            LedgerLost,
        };
        Kind kind = Kind::Done;
        PlanUnit unit;
    };

    // What a station takes from its run.
    struct Run
    {
        RunControl &control;
        RunRecord &record;
        SteadyClock &clock;
        // The unit to ask for next, in the plan's order; Done once none is left. A ledger that
        // several stations share only says which unit this station will most likely get, and
        // waits while other stations hold the last ones.
        std::function<Turn()> nextUnit;
        // The device is there: the unit to work, the one asked for or (a shared ledger) the one
        // claimed now, which may be another; Done when none is left.
        std::function<Turn(const PlanUnit &asked)> takeUnit;
        // The line settings to read a unit at now.
        std::function<QList<DeviceModel::LineSettings>()> candidates;
        // A device that was not the last one answered at line: the next is likely there too.
        std::function<void(const DeviceModel::LineSettings &line)> newDeviceAt;
        // An attempt is over: record it, keep it and tell it; releasePort is called before the
        // run waits for a shared ledger to come back.
        std::function<void(UnitResult &result, const std::function<void()> &releasePort)> finish;
        // A shared ledger cannot be reached: waits until it is back (true) or the run stops.
        std::function<bool()> waitForLedger;
        // Given, the station asks for the label of each unit instead of taking nextUnit: it
        // asks (false once no unit is left), waits for the confirmation that a label was given,
        // and works the unit picked (none once every unit is taken).
        std::function<bool()> askForLabel = {};
        std::function<std::optional<PlanUnit>()> pickedUnit = {};
        // Given, while the station waits for the unit it asked for: false once the run took
        // the request back (the unit set aside, or another put before it), and the station
        // asks anew.
        std::function<bool()> keepsAsking = {};
    };

    Station(int index, const QString &port, const QString &adapterSerial, bool autoNext,
            const UnitJob::Options &options, const Run &run);
    ~Station();

    void work();

private:
    // The values the device worked on last may answer with (before, as written, as read back):
    // while one of them answers, that device is still connected.
    struct LastDevice
    {
        QList<DeviceModel::DeviceSettings> values;
        bool holds(const DeviceModel::DeviceSettings &device, bool lineFixed) const;
        // Every line settings it may answer at is among lines: silence at all of them says it
        // was taken away.
        bool goneFrom(const QList<DeviceModel::LineSettings> &lines) const;
    };

    // How a wait for the next unit's device ended.
    struct Found
    {
        enum class Kind : quint8 {
            Device,
            Stopped,
            // A shared ledger's news: another unit comes next now, or none.
            AskAgain,
            LedgerLost,
        };
        Kind kind = Kind::Stopped;
        // The read that found the device (auto-next).
        std::optional<ReadResult> read;
    };

    // Waits for the unit's device: by reading the port (auto-next) or for the operator's word.
    Found waitForUnit(const ConnectRequest &request);
    Found waitForDevice(const ConnectRequest &request);
    Found waitForConfirmation(const ConnectRequest &request);
    bool keepsAsking() const;
    // When a shared ledger was last asked what comes next.
    struct Look
    {
        quint64 seen = 0;
        QElapsedTimer since;
    };
    // With a shared ledger: another unit comes next now (or none), or the ledger is lost;
    // asked again when news came since the last look, or SharedPollMs after it. With a record
    // file: none, and the news so far is seen.
    std::optional<Found::Kind> newsFor(const ConnectRequest &request, Look &look);
    // The port's job, made anew after the port failed.
    DeviceJob &job();
    void dropJob();
    // What the device at the station was left holding, as far as result knows.
    static LastDevice lastDeviceOf(const UnitResult &result);
    static bool portFailed(const ReadResult &read);

    const int m_index;
    const QString m_port;
    const PortAddress m_address;
    const QString m_adapterSerial;
    const bool m_autoNext;
    const UnitJob::Options m_options;
    Run m_run;
    std::unique_ptr<DeviceJob> m_job;
    LastDevice m_last;
    // The unit this station finished last.
    QString m_lastUnit;
    // A new device answered at this station: the next is likely at the same line settings.
    bool m_newDeviceSeen = false;
    // How long the read that found the device took from its answering attempt on.
    qint64 m_foundTookMs = 0;
};
