#include "fleet/LedgerState.h"

#include "fleet/Plan.h"

namespace {

// Far more texts than runs, machines and ports a record sees; past it, texts are kept as they
// come rather than the set growing with a hostile record.
constexpr qsizetype MaxInternedTexts = 4096;

// The values an entry says the unit holds, whole: a line fixed at a device server was never
// seen, and the unit's planned line is the one it was given.
std::optional<DeviceModel::DeviceSettings> wholeValues(RecordSettings values,
                                                       const RecordEntry &entry)
{
    if (!values.line)
        values.line = entry.planned.line;
    return values.complete();
}

} // namespace

QString LedgerState::intern(const QString &text)
{
    if (const auto found = m_texts.constFind(text); found != m_texts.constEnd())
        return *found;
    if (m_texts.size() < MaxInternedTexts)
        m_texts.insert(text);
    return text;
}

void LedgerState::add(const RecordEntry &entry)
{
    if (entry.kind == EntryKind::Other)
        return;
    const QString key = PlanText::unitKey(entry.unit);
    auto found = m_units.find(key);
    if (found == m_units.end()) {
        found = m_units.insert(key, UnitHistory{});
        found->unit = entry.unit;
        m_order << key;
    }
    UnitHistory &history = *found;
    // The plan's digest, held once for every entry made under it.
    auto version = m_planVersions.constFind(entry.planSha256);
    if (version == m_planVersions.constEnd() && m_planVersions.size() < MaxPlanVersions)
        version = m_planVersions.insert(entry.planSha256);
    m_lastPlanSha256 = version != m_planVersions.constEnd() ? *version : entry.planSha256;
    m_lastPlanFile = intern(entry.planFile);

    // What the state keeps of the entry: what it says of the unit, not its place in the chain.
    RecordEntry kept = entry;
    for (QString *text :
         {&kept.tool, &kept.toolVersion, &kept.host, &kept.user, &kept.planFile, &kept.port})
        *text = intern(*text);
    kept.planSha256 = m_lastPlanSha256;
    kept.previousSha256.clear();
    kept.setAsideSha256.clear();
    kept.sha256.clear();
    if (m_facts == Facts::Dropped)
        kept.facts.reset();

    if (entry.kind == EntryKind::Intent) {
        history.unsettled = std::make_shared<const RecordEntry>(std::move(kept));
        return;
    }

    ++history.attempts;
    if (entry.settlesIntent())
        history.unsettled.reset();
    // Before outcomes carried facts, a write without a read-back left no intent: its outcome
    // stands for one, with the planned values as what was sent.
    if (!entry.facts && entry.mayHaveWritten() && entry.planned.complete()) {
        RecordEntry intent = kept;
        intent.kind = EntryKind::Intent;
        intent.target = entry.planned;
        intent.sentUnder = entry.before.line;
        history.unsettled = std::make_shared<const RecordEntry>(std::move(intent));
    }
    switch (entry.outcome) {
    case Outcome::Verified:
    case Outcome::Unchanged:
        if (const std::optional<DeviceModel::DeviceSettings> values
            = wholeValues(entry.held(), entry))
            history.identity = UnitIdentity{entry.unit, entry.time, *values, entry.outcome};
        break;
    case Outcome::Mismatch:
        // What the device answered with is not what this tool gave it: no unit's values.
        history.identity.reset();
        break;
    case Outcome::NotFound:
    case Outcome::NotVerified:
    case Outcome::PortError:
    case Outcome::Skipped:
    case Outcome::Stopped:
        break;
    }
    history.last = std::make_shared<const RecordEntry>(std::move(kept));
}

const UnitHistory *LedgerState::unit(const QString &label) const
{
    const auto found = m_units.constFind(PlanText::unitKey(label));
    return found == m_units.constEnd() ? nullptr : &*found;
}

int LedgerState::nextAttempt(const QString &label) const
{
    const UnitHistory *history = unit(label);
    return history ? history->attempts + 1 : 1;
}

std::optional<UnitIdentity> LedgerState::givenTo(const DeviceModel::DeviceSettings &read) const
{
    std::optional<UnitIdentity> latest;
    const auto consider = [&](const UnitIdentity &candidate) {
        if (candidate.settings == read && (!latest || candidate.time > latest->time))
            latest = candidate;
    };
    for (const UnitHistory &history : m_units) {
        if (history.identity)
            consider(*history.identity);
        if (history.unsettled) {
            if (const std::optional<DeviceModel::DeviceSettings> sent
                = wholeValues(history.unsettled->target, *history.unsettled))
                consider(UnitIdentity{history.unit, history.unsettled->time, *sent,
                                      Outcome::NotVerified});
        }
    }
    return latest;
}
