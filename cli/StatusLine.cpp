/*
 * Collects the progress of the stations and bound units and turns it into the footer's lines. Each
 * public call that changes the state takes m_mutex, updates its part and has the whole footer
 * composed again, so calls from several threads draw one after another. The private helpers rely
 * on that lock being held and must not take it, as the mutex is not recursive. start() comes
 * first, for it gives the stations the index that later calls use; finish() comes last.
 */
#include "cli/StatusLine.h"

#include "cli/Console.h"
#include "fleet/FleetMessages.h"

namespace {

const QString Separator = QStringLiteral("  |  ");
constexpr qint64 SecondMs = 1000;
constexpr qint64 MinuteMs = 60 * SecondMs;
constexpr qint64 HourMs = 60 * MinuteMs;

} // namespace

StatusLine::StatusLine(bool status)
    : m_status(status)
    , m_shown(Console::canKeepFooter())
{ }

void StatusLine::start(const QStringList &stationPorts, int planUnits, int doneBefore, int runUnits)
{
    std::lock_guard lock(m_mutex);
    // A station's number is its place in this list, so the order has to match the station numbers
    // in requests and results.
    for (const QString &port : stationPorts)
        m_stations << StationState{port};
    m_planUnits = planUnits;
    m_done = doneBefore;
    m_runUnits = runUnits;
    m_clock.start();
    redraw();
}

// Compares the port text exactly. -1 means that the port is no station's, which unitStarted()
// takes as a unit working at its own port.
int StatusLine::stationOf(const QString &port) const
{
    for (qsizetype i = 0; i < m_stations.size(); ++i)
        if (m_stations.at(i).port == port)
            return int(i);
    return -1;
}

void StatusLine::unitStarted(const PlanUnit &unit, const QString &port)
{
    std::lock_guard lock(m_mutex);
    const int station = stationOf(port);
    if (station < 0) {
        // Keyed by unitKey() so that later steps and the result find the entry; the label as given
        // is kept beside it for display.
        m_bound.insert(PlanText::unitKey(unit.unit), {unit.unit, tr("reading")});
    } else {
        StationState &state = m_stations[station];
        state.unit = unit.unit;
        state.step = tr("reading");
        state.working = true;
        state.lastVerdict.clear();
        // What the operator was asked for is done.
        m_prompts.remove(station);
    }
    redraw();
}

void StatusLine::unitStep(const PlanUnit &unit, const QString &step)
{
    std::lock_guard lock(m_mutex);
    const QString key = PlanText::unitKey(unit.unit);
    // Bound units are looked up first; otherwise the step goes to the station now working on that
    // unit. A step for a unit found in neither place changes nothing.
    if (const auto bound = m_bound.find(key); bound != m_bound.end()) {
        bound->second = step;
    } else {
        for (StationState &state : m_stations)
            if (state.working && PlanText::unitKey(state.unit) == key)
                state.step = step;
    }
    redraw();
}

void StatusLine::unitFinished(const UnitResult &result)
{
    std::lock_guard lock(m_mutex);
    const QString verdict = result.again ? tr("%1 again, nothing sent").arg(result.again->unit)
                                         : FleetMessages::outcome(result.entry.outcome);
    // A station number outside the list marks a bound unit, whose entry goes away and leaves no
    // verdict behind.
    if (result.station >= 0 && result.station < m_stations.size()) {
        StationState &state = m_stations[result.station];
        state.working = false;
        state.lastVerdict = result.unit.unit + u' ' + verdict;
    } else {
        m_bound.remove(PlanText::unitKey(result.unit.unit));
    }
    // A device met again is no new result and counts for nothing. A failed unit raises m_finished
    // only: it is used up for this run's estimate but still left in the plan.
    if (!result.again) {
        ++m_finished;
        if (result.recorded && Outcomes::isDone(result.entry.outcome))
            ++m_done;
    }
    redraw();
}

void StatusLine::stationWaiting(int station, const QString &unit)
{
    std::lock_guard lock(m_mutex);
    // Also ignores a call that comes after finish(), when the list is empty.
    if (station < 0 || station >= m_stations.size())
        return;
    m_stations[station].working = false;
    m_stations[station].waitingFor = unit;
    redraw();
}

void StatusLine::stationDone(int station)
{
    std::lock_guard lock(m_mutex);
    if (station < 0 || station >= m_stations.size())
        return;
    // The last verdict stays, so the line can show it before "nothing left".
    m_stations[station].working = false;
    m_stations[station].waitingFor.clear();
    m_stations[station].done = true;
    redraw();
}

void StatusLine::setPrompt(int station, const QString &prompt)
{
    std::lock_guard lock(m_mutex);
    if (prompt.isEmpty())
        m_prompts.remove(station);
    else
        m_prompts.insert(station, prompt);
    redraw();
}

void StatusLine::answered(int station, const QString &typed)
{
    std::lock_guard lock(m_mutex);
    // Taken out before footer() is composed, so the answered prompt is handed over as text to keep
    // and no longer appears in the new footer.
    const QString prompt = m_prompts.take(station);
    if (m_shown)
        Console::answerFooter(typed.isEmpty() ? prompt : prompt + u' ' + typed, footer());
}

void StatusLine::finish()
{
    std::lock_guard lock(m_mutex);
    m_prompts.clear();
    m_stations.clear();
    m_bound.clear();
    if (m_shown)
        Console::setFooter({});
}

// Rounds up to the unit shown, so a remainder never reads as zero: 1200 ms gives (1200 + 999) /
// 1000 = 2 s, and 61000 ms gives 2 min.
QString StatusLine::duration(qint64 ms)
{
    if (ms < MinuteMs)
        return tr("%1 s").arg((ms + SecondMs - 1) / SecondMs);
    if (ms < HourMs)
        return tr("%1 min").arg((ms + MinuteMs - 1) / MinuteMs);
    return tr("%1 h %2 min").arg(ms / HourMs).arg((ms % HourMs + MinuteMs - 1) / MinuteMs);
}

QString StatusLine::statusText() const
{
    QStringList fields;
    for (const StationState &state : m_stations) {
        // The order of the tests matters: waitingFor keeps its old value while a unit is worked
        // on, so working has to be asked first.
        if (state.working)
            fields << tr("%1: %2 %3").arg(state.port, state.unit, state.step);
        else if (state.done)
            fields << (state.lastVerdict.isEmpty()
                           ? tr("%1: nothing left").arg(state.port)
                           : tr("%1: %2; nothing left").arg(state.port, state.lastVerdict));
        else if (state.waitingFor.isEmpty() && state.lastVerdict.isEmpty())
            fields << tr("%1: scan the next label").arg(state.port);
        else if (state.waitingFor.isEmpty())
            fields << tr("%1: %2; scan the next label").arg(state.port, state.lastVerdict);
        else if (state.lastVerdict.isEmpty())
            fields << tr("%1: waiting for %2").arg(state.port, state.waitingFor);
        else
            fields << tr("%1: %2; waiting for %3")
                          .arg(state.port, state.lastVerdict, state.waitingFor);
    }
    // A single bound unit is named with its step; several are only counted, which keeps the line
    // short.
    if (m_bound.size() == 1)
        fields << tr("%1 at its own port: %2")
                      .arg(m_bound.constBegin()->first, m_bound.constBegin()->second);
    else if (!m_bound.isEmpty())
        fields << tr("%n unit(s) at their own ports at work", nullptr, int(m_bound.size()));
    fields << tr("%1 done, %2 left").arg(m_done).arg(m_planUnits - m_done);
    // The units left above are the plan's; the estimate counts only those this run works on.
    const int toGo = m_runUnits - m_finished;
    // Needs one finished unit, which also keeps the division from zero. After 10 minutes with 4
    // finished and 6 to go, 600000 * 6 / 4 = 900000 ms, shown as 15 min.
    if (m_finished > 0 && toGo > 0)
        fields << tr("about %1 left").arg(duration(m_clock.elapsed() * toGo / m_finished));
    return fields.join(Separator);
}

QStringList StatusLine::footer() const
{
    QStringList lines;
    if (m_status)
        lines << statusText();
    // The map runs by rising station number, so the prompt of the highest station is the last
    // line, where the cursor stands.
    for (auto prompt = m_prompts.constBegin(); prompt != m_prompts.constEnd(); ++prompt)
        lines << prompt.value();
    return lines;
}

void StatusLine::redraw() const
{
    // Drawn while the caller still holds the lock, so an older footer cannot overwrite a newer
    // one.
    if (m_shown)
        Console::setFooter(footer());
}
