/*
 * Shows a run as it goes: a coloured tile per station, one line for the units at their own ports,
 * and the plan's counts with the time left. start() comes first, as it builds the tiles and the
 * lookups that later calls use. A started unit is tied to a station through its port, its steps
 * find the tile through its key, and its result names the station itself. Units started at any
 * other port are counted on the shared line instead. A one-second timer redraws clocks and
 * estimate until finished() stops it.
 */
#include "app/provision/StationBoard.h"

#include "app/provision/OutcomeLook.h"
#include "app/provision/ProvisionTexts.h"
#include "fleet/FleetMessages.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The verdict is read from across the bench.
constexpr qreal VerdictScale = 2.0;
constexpr qreal UnitScale = 1.25;
constexpr int IconSize = 32;
constexpr int SmallIconSize = 16;
constexpr int TilesPerRow = 4;
constexpr int TickMs = 1000;
constexpr qint64 SecondMs = 1000;
constexpr qint64 MinuteMs = 60 * SecondMs;
constexpr qint64 HourMs = 60 * MinuteMs;

// Plain text is forced because a label would otherwise guess at rich text, and port names or
// problem texts holding markup characters would be altered. The parent owns the label.
QLabel *label(const QString &objectName, const QString &accessibleName, QWidget *parent)
{
    auto *made = new QLabel(parent);
    made->setObjectName(objectName);
    made->setAccessibleName(accessibleName);
    made->setTextFormat(Qt::PlainText);
    return made;
}

QFont scaled(QFont font, qreal scale, bool bold)
{
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    return font;
}

// "0:07", "12:40", "1:02:03": a unit's time as a clock shows it, the same in every language.
QString clock(qint64 ms)
{
    // Part seconds are cut off, not rounded, so 7999 ms still reads 0:07. 760000 ms gives 760 s,
    // hence 12:40, and 3723 s takes the form with hours, 1:02:03.
    const qint64 seconds = ms / SecondMs;
    if (seconds >= HourMs / SecondMs)
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600)
            .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString unitText(const PlanUnit &unit)
{
    // The frequency is looked up only when the unit has a channel. Without a channel, or when its
    // band gives no frequency for it, the text ends at the address.
    const std::optional<int> mhz
        = unit.channel ? unit.band().frequencyOf(*unit.channel) : std::nullopt;
    return mhz ? StationBoard::tr("%1 — address %2, %3 MHz", "a unit and what it is given")
                     .arg(unit.unit)
                     .arg(unit.address)
                     .arg(*mhz)
               : StationBoard::tr("%1 — address %2", "a unit and what it is given")
                     .arg(unit.unit)
                     .arg(unit.address);
}

} // namespace

// One station's tile: its port, the unit at it and the step, the unit's time, and the verdict on
// the last unit with its reason and next step, which stay until the next unit is connected.
class StationTile : public QFrame
{
public:
    StationTile(int station, const QString &port, QWidget *parent)
        : QFrame(parent)
    {
        setObjectName(QStringLiteral("frStation%1").arg(station + 1));
        setAccessibleName(StationBoard::tr("Station %1 (%2)").arg(station + 1).arg(port));
        setFrameShape(QFrame::StyledPanel);
        // The tint that showKind() puts in the palette's Window role is painted only when the
        // widget fills its own background.
        setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(this);
        auto *title
            = label(QStringLiteral("lbStationPort"), StationBoard::tr("Station's port"), this);
        title->setText(StationBoard::tr("Station %1: %2").arg(station + 1).arg(port));
        m_unit = label(QStringLiteral("lbStationUnit"), StationBoard::tr("Unit"), this);
        m_unit->setFont(scaled(font(), UnitScale, true));
        m_step = label(QStringLiteral("lbStationStep"), StationBoard::tr("Step"), this);
        // A port's name, a unit's label and a step's text (a device server's whole problem) may
        // be long: they wrap within the tile instead of widening the window past the screen.
        for (QLabel *wrapped : {title, m_unit, m_step})
            wrapped->setWordWrap(true);
        m_time = label(QStringLiteral("lbStationTime"), StationBoard::tr("Time on the unit"), this);
        auto *top = new QHBoxLayout;
        top->addWidget(title, 1);
        top->addWidget(m_time);
        m_icon = label(QStringLiteral("lbVerdictIcon"), StationBoard::tr("Verdict's sign"), this);
        m_icon->setFixedSize(IconSize, IconSize);
        m_verdict = label(QStringLiteral("lbVerdict"), StationBoard::tr("Verdict"), this);
        m_verdict->setFont(scaled(font(), VerdictScale, true));
        auto *verdict = new QHBoxLayout;
        verdict->addWidget(m_icon);
        verdict->addWidget(m_verdict, 1);
        m_reason = label(QStringLiteral("lbVerdictReason"), StationBoard::tr("Reason"), this);
        m_reason->setWordWrap(true);
        m_next = label(QStringLiteral("lbNextStep"), StationBoard::tr("Next step"), this);
        m_next->setWordWrap(true);
        m_next->setFont(scaled(font(), 1.0, true));
        layout->addLayout(top);
        layout->addWidget(m_unit);
        layout->addWidget(m_step);
        layout->addLayout(verdict);
        layout->addWidget(m_reason);
        layout->addWidget(m_next);
        layout->addStretch(1);
        showKind(OutcomeLook::Kind::None);
    }

    // Touches only the step line and the clock's flag, so the verdict on the unit before and its
    // frozen time stay readable while the technician changes devices.
    void asked(const ConnectRequest &request)
    {
        m_step->setText(
            request.autoNext
                ? StationBoard::tr("Waiting for %1 to be connected").arg(request.unit.unit)
                : StationBoard::tr("Waiting for %1: connect it, then press Enter")
                      .arg(request.unit.unit));
        m_working = false;
    }

    void started(const PlanUnit &unit)
    {
        // A new unit is connected: the last verdict has been seen, and comes back only when the
        // device was another unit's.
        m_before = {m_unit->text(), m_verdict->text(), m_reason->text(), m_next->text(), m_kind};
        m_unit->setText(unitText(unit));
        m_step->clear();
        m_verdict->setText(StationBoard::tr("Working…"));
        m_reason->clear();
        m_next->setText(StationBoard::tr("Leave it connected."));
        showKind(OutcomeLook::Kind::Working);
        m_timer.start();
        m_working = true;
        // Needs the timer started and m_working set, and shows 0:00 at once instead of the last
        // unit's time until the next tick.
        tick();
    }

    void step(const QString &text) { m_step->setText(text); }

    void finishedWith(const UnitResult &result)
    {
        // Draws the final time while m_working still lets tick() write; after the next line the
        // clock stands still.
        tick();
        m_working = false;
        // Another unit's device: the verdict on the unit before stays, and the note names the
        // device.
        if (result.again) {
            // m_lastOutcome is left alone on this path, so ended() still judges the unit whose
            // verdict is put back here.
            m_unit->setText(m_before.unit);
            m_verdict->setText(m_before.verdict);
            m_reason->setText(m_before.reason);
            m_next->setText(m_before.next);
            showKind(m_before.kind);
            m_step->setText(FleetMessages::unitOutcome(result));
            return;
        }
        m_step->clear();
        m_lastOutcome = result.entry.outcome;
        const OutcomeLook::Kind kind = OutcomeLook::kindOf(result.entry.outcome);
        m_verdict->setText(FleetMessages::outcome(result.entry.outcome));
        m_reason->setText(FleetMessages::unitOutcome(result));
        m_next->setText(ProvisionTexts::nextStep(result));
        showKind(kind);
        // The tile's name says the verdict too, for a screen reader that reads the tile whole.
        setAccessibleDescription(
            StationBoard::tr("%1: %2", "unit: verdict").arg(result.unit.unit, m_verdict->text()));
    }

    void note(const QString &text) { m_step->setText(text); }

    // Called once the run is over. A unit still under way gets the Stopped verdict, while a tile
    // at rest keeps the verdict it shows.
    void ended(bool stopped)
    {
        if (m_working) {
            m_verdict->setText(FleetMessages::outcome(Outcome::Stopped));
            m_reason->clear();
            m_next->clear();
            showKind(OutcomeLook::Kind::Passed);
        }
        m_working = false;
        m_step->setText(stopped ? StationBoard::tr("Stopped; the port is released.")
                                : StationBoard::tr("No unit left for this station."));
        // No next unit comes: the last one done is only taken away; a failure keeps its step.
        if (!stopped && m_lastOutcome && Outcomes::isDone(*m_lastOutcome))
            m_next->setText(StationBoard::tr("Take it away."));
    }

    // Does nothing between units, so the time last drawn remains on the tile.
    void tick()
    {
        if (m_working)
            m_time->setText(clock(m_timer.elapsed()));
    }

    bool isWorking() const { return m_working; }

private:
    void showKind(OutcomeLook::Kind kind)
    {
        m_kind = kind;
        // Starts from the parent's palette, not the tile's own, which may still hold the tint of
        // the kind before; this is how None gets back to the plain look.
        QPalette look = parentWidget() ? parentWidget()->palette() : palette();
        if (kind != OutcomeLook::Kind::None) {
            look.setColor(QPalette::Window, OutcomeLook::background(kind));
            // The text colour is fixed along with the background, as the theme's own may be light;
            // the labels inherit both from the tile.
            look.setColor(QPalette::WindowText, Qt::black);
        }
        setPalette(look);
        const QIcon icon = OutcomeLook::icon(kind, style());
        m_icon->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(IconSize, IconSize));
    }

    // What the tile showed before the unit under way began.
    struct Shown
    {
        // started() fills these by position, so their order must match its list; swapped strings
        // would still compile.
        QString unit;
        QString verdict;
        QString reason;
        QString next;
        OutcomeLook::Kind kind = OutcomeLook::Kind::None;
    };
    Shown m_before;
    // The verdict on the last unit finished with here.
    std::optional<Outcome> m_lastOutcome;
    OutcomeLook::Kind m_kind = OutcomeLook::Kind::None;
    QLabel *m_unit = nullptr;
    QLabel *m_step = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_verdict = nullptr;
    QLabel *m_reason = nullptr;
    QLabel *m_next = nullptr;
    QElapsedTimer m_timer;
    // True from started() until the unit ends or the next is asked for; tick() moves the clock
    // only while it is set.
    bool m_working = false;
};

StationBoard::StationBoard(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("wdStationBoard"));
    setAccessibleName(tr("Stations"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tiles = new QGridLayout;
    layout->addLayout(m_tiles);
    auto *bound = new QHBoxLayout;
    m_boundIcon
        = label(QStringLiteral("lbBoundIcon"), tr("Sign of the units at their own ports"), this);
    m_boundIcon->setFixedSize(SmallIconSize, SmallIconSize);
    m_bound = label(QStringLiteral("lbBoundUnits"), tr("Units at their own ports"), this);
    m_bound->setWordWrap(true);
    bound->addWidget(m_boundIcon);
    bound->addWidget(m_bound, 1);
    layout->addLayout(bound);
    m_counts = label(QStringLiteral("lbPlanCounts"), tr("Units done and left"), this);
    m_counts->setFont(scaled(font(), 1.0, true));
    layout->addWidget(m_counts);
    m_ticks.setInterval(TickMs);
    connect(&m_ticks, &QTimer::timeout, this, &StationBoard::tick);
    hide();
}

StationBoard::~StationBoard() = default;

void StationBoard::start(const QStringList &stations, int bound, int done, int total,
                         const QStringList &work, bool dryRun)
{
    // A deleted widget leaves its layout by itself, so the grid is empty again for the new tiles.
    // The lookups are cleared with them because their station numbers index m_stations.
    qDeleteAll(m_stations);
    m_stations.clear();
    m_stationOfPort.clear();
    m_stationOfUnit.clear();
    for (int i = 0; i < stations.size(); ++i) {
        auto *tile = new StationTile(i, stations[i], this);
        m_tiles->addWidget(tile, i / TilesPerRow, i % TilesPerRow);
        m_stations << tile;
        m_stationOfPort.insert(stations[i], i);
    }
    m_dryRun = dryRun;
    m_running = true;
    m_boundUnits = bound;
    m_boundWorking = m_boundDone = m_boundFailed = 0;
    m_boundLastFailure.clear();
    m_done = done;
    m_total = total;
    m_toDo.clear();
    for (const QString &unit : work)
        m_toDo.insert(PlanText::unitKey(unit));
    // Taken from the set, not from the list, so units with the same key count once.
    m_work = int(m_toDo.size());
    m_worked = 0;
    m_runTime.start();
    // Below zero means no estimate yet; updateCounts() shows one only above zero, and m_sinceLast
    // runs whenever that is so.
    m_leftAtLastMs = -1;
    m_sinceLast.invalidate();
    updateBound();
    updateCounts();
    m_ticks.start();
    show();
}

// Gives null for a unit not being worked at a station, so callers must test it. Units at their own
// ports are never entered in m_stationOfUnit and end up here as -1.
StationTile *StationBoard::tileOf(const QString &unit) const
{
    const int station = m_stationOfUnit.value(PlanText::unitKey(unit), -1);
    return station >= 0 ? m_stations.value(station) : nullptr;
}

void StationBoard::connectRequested(const ConnectRequest &request)
{
    if (StationTile *tile = m_stations.value(request.station))
        tile->asked(request);
}

void StationBoard::unitStarted(const PlanUnit &unit, const QString &port)
{
    const int station = m_stationOfPort.value(port, -1);
    // A port that belongs to no station is a unit's own port: it has no tile and is only counted.
    if (station < 0 || station >= m_stations.size()) {
        ++m_boundWorking;
        updateBound();
        return;
    }
    m_stationOfUnit.insert(PlanText::unitKey(unit.unit), station);
    m_stations[station]->started(unit);
}

void StationBoard::unitStep(const PlanUnit &unit, const QString &step)
{
    if (StationTile *tile = tileOf(unit.unit))
        tile->step(step);
}

void StationBoard::unitFinished(const UnitResult &result)
{
    const Outcome outcome = result.entry.outcome;
    // Set aside by the technician: finished with, at no station.
    if (result.setAside) {
        m_toDo.remove(PlanText::unitKey(result.unit.unit));
        ++m_worked;
        updateCounts();
        return;
    }
    if (StationTile *tile = result.station >= 0 ? m_stations.value(result.station) : nullptr) {
        tile->finishedWith(result);
        // Steps that arrive after the result then find no tile and cannot overwrite it.
        m_stationOfUnit.remove(PlanText::unitKey(result.unit.unit));
    } else {
        m_boundWorking = std::max(0, m_boundWorking - 1);
        // A preview's unit is done once read; its outcome counts only where the read failed.
        const bool read = result.update.decision != UpdateResult::Decision::ReadFailed;
        // In a preview a unit is either read or failed. In a real run an outcome that is neither
        // done nor a failure leaves both counters as they are, so the two need not add up to the
        // finished units.
        if (m_dryRun ? read : Outcomes::isDone(outcome)) {
            ++m_boundDone;
        } else if (m_dryRun || Outcomes::isFailure(outcome)) {
            ++m_boundFailed;
            m_boundLastFailure = tr("%1: %2", "unit: outcome")
                                     .arg(result.unit.unit, FleetMessages::outcome(outcome));
        }
        updateBound();
    }
    // A device that was another unit's is asked for again: no unit was finished with.
    if (result.again)
        return;
    m_toDo.remove(PlanText::unitKey(result.unit.unit));
    ++m_worked;
    if (!m_dryRun && result.recorded && Outcomes::isDone(outcome))
        ++m_done;
    const int left = m_work - m_worked;
    // Average time per finished unit times the units left: 3 units in 6 minutes with 2 left gives
    // 360000 * 2 / 3 = 240000 ms. Run time is wall time, so stations working side by side are
    // already in the average. m_worked was raised just above and cannot be zero.
    m_leftAtLastMs = left > 0 ? m_runTime.elapsed() * left / m_worked : 0;
    m_sinceLast.start();
    updateCounts();
}

void StationBoard::unitRedone(const QString &unit)
{
    // Not yet worked in this run: it is worked once, as counted.
    const QString key = PlanText::unitKey(unit);
    if (m_toDo.contains(key))
        return;
    m_toDo.insert(key);
    // Raises the work instead of lowering m_worked, since the first attempt did take its time: 5
    // of 5 worked becomes 5 of 6, one left.
    ++m_work;
    updateCounts();
}

void StationBoard::setDone(int done)
{
    if (!m_running || m_dryRun || done == m_done)
        return;
    m_done = std::clamp(done, 0, m_total);
    // What is left to do for the plan bounds what is left for this run.
    m_work = std::min(m_work, m_worked + (m_total - m_done));
    const int left = m_work - m_worked;
    if (m_worked > 0) {
        m_leftAtLastMs = left > 0 ? m_runTime.elapsed() * left / m_worked : 0;
        m_sinceLast.start();
    }
    updateCounts();
}

void StationBoard::stationNote(int station, const QString &text)
{
    if (StationTile *tile = m_stations.value(station))
        tile->note(text);
}

void StationBoard::finished(const RunResult &result)
{
    // Cleared first, so updateCounts() below leaves out the time left and later setDone() calls
    // are ignored.
    m_running = false;
    m_ticks.stop();
    for (StationTile *tile : std::as_const(m_stations))
        tile->ended(result.stopped);
    m_boundWorking = 0;
    m_leftAtLastMs = -1;
    // The plan as the run left it, what other stations sharing its ledger did included.
    if (!result.dryRun)
        m_done = int(std::count_if(result.units.begin(), result.units.end(),
                                   [](const UnitState &state) { return state.done; }));
    updateBound();
    updateCounts();
}

void StationBoard::tick()
{
    for (StationTile *tile : std::as_const(m_stations))
        tile->tick();
    updateCounts();
}

void StationBoard::updateBound()
{
    m_bound->setVisible(m_boundUnits > 0);
    m_boundIcon->setVisible(m_boundUnits > 0);
    if (m_boundUnits == 0)
        return;
    QString text = (m_dryRun ? tr("Units at their own ports: %1 of %2 being read, %3 read, %4 "
                                  "failed.")
                             : tr("Units at their own ports: %1 of %2 working, %3 done, %4 "
                                  "failed."))
                       .arg(m_boundWorking)
                       .arg(m_boundUnits)
                       .arg(m_boundDone)
                       .arg(m_boundFailed);
    // Both arguments go in one call, which replaces the markers in a single pass; chained calls
    // would also replace a marker found inside the text just inserted.
    if (!m_boundLastFailure.isEmpty())
        text = tr("%1 Last failed: %2.", "after the units at their own ports")
                   .arg(text, m_boundLastFailure);
    m_bound->setText(text);
    // Work under way outranks a failure, and a failure outranks success: 1 failed with 2 still
    // working shows the working sign, and the failed one once they end.
    const OutcomeLook::Kind kind = m_boundWorking > 0 ? OutcomeLook::Kind::Working
        : m_boundFailed > 0                           ? OutcomeLook::Kind::Failed
        : m_boundDone > 0                             ? OutcomeLook::Kind::Done
                                                      : OutcomeLook::Kind::None;
    const QIcon icon = OutcomeLook::icon(kind, style());
    m_boundIcon->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(SmallIconSize, SmallIconSize));
}

void StationBoard::updateCounts()
{
    if (m_dryRun) {
        m_counts->setText(tr("Preview: %1 of %2 units read.").arg(m_worked).arg(m_work));
        return;
    }
    const QString counts
        = tr("%1 of %2 units done, %3 left.").arg(m_done).arg(m_total).arg(m_total - m_done);
    QString left;
    // While running, the last estimate less the time since then is shown, and never less than one
    // second: 240000 ms, looked at 90 s later, is 150000 ms. A unit that takes longer than the
    // estimate thus leaves it at 1 s instead of going negative.
    if (m_running && m_worked == 0)
        left = tr("Time left: known once the first unit is finished.");
    else if (m_running && m_leftAtLastMs > 0)
        left = tr("About %1 left for this run.")
                   .arg(duration(
                       std::max<qint64>(SecondMs, m_leftAtLastMs - m_sinceLast.elapsed())));
    m_counts->setText(
        left.isEmpty() ? counts
                       : tr("%1 %2", "units done and left, then the time left").arg(counts, left));
}

QString StationBoard::duration(qint64 ms)
{
    // Rounds up below an hour, so time that remains never reads as zero: 61000 ms is 2 min. From
    // an hour on, part minutes are cut off: 5430000 ms is 1 h 30 min.
    if (ms < MinuteMs)
        return tr("%n s", "seconds", int((ms + SecondMs - 1) / SecondMs));
    if (ms < HourMs)
        return tr("%n min", "minutes", int((ms + MinuteMs - 1) / MinuteMs));
    return tr("%1 h %2 min", "hours and minutes").arg(ms / HourMs).arg(ms % HourMs / MinuteMs);
}
