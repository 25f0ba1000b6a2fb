#include "fleet/FleetMessages.h"
#include "fleet/PlanCheck.h"
#include "fleet/ProvisionSetup.h"
#include "fleet/ResumeState.h"
#include "tests/fleet/FleetTestSupport.h"

using namespace FleetTest;
using Status = ResumeState::Status;

namespace {

// R-001 to R-00count at addresses 101 on, 415 MHz, 19200 8N1: what settings(address) holds.
QByteArray planFile(int count, const QList<std::pair<int, int>> &changedAddresses = {})
{
    // changedAddresses pairs a unit's number, not its address, with the new address: {1, 111}
    // turns the row of R-001 into "R-001,111,415,19200-8N1".
    QByteArray file = "unit,address,frequency,line\r\n";
    for (int i = 1; i <= count; ++i) {
        int address = 100 + i;
        for (const auto &[unit, changed] : changedAddresses)
            if (unit == i)
                address = changed;
        file += QStringLiteral("R-%1,%2,415,19200-8N1\r\n")
                    .arg(i, 3, 10, QLatin1Char('0'))
                    .arg(address)
                    .toUtf8();
    }
    return file;
}

// The check is an EXPECT because gtest's ASSERT macros return without a value and so cannot stand
// in a function that returns a Plan. The hash is set to one fixed value whatever the rows say, so
// only the ProvisionSetup test deals with the hashes of real files.
Plan planOf(const QByteArray &file)
{
    const PlanCheckResult checked = PlanCheck::check(PlanReader::parse(file), {});
    EXPECT_TRUE(checked.isClean());
    Plan plan = checked.plan;
    plan.sha256 = PlanSha;
    return plan;
}

// Keeps the order of the list, so comparing labels checks the order of the units as well as which
// ones are there.
QStringList labels(const QList<PlanUnit> &units)
{
    QStringList labels;
    for (const PlanUnit &unit : units)
        labels << unit.unit;
    return labels;
}

TEST(ResumeState, DoneUnitsArePassedOverAndTheRestWorkedOn)
{
    const Plan plan = planOf(planFile(7));
    // Planned for address 103 but read back as 113: the unit was reached, yet it does not count as
    // done.
    RecordEntry mismatch = entry("R-003", Outcome::Mismatch, settings(103));
    mismatch.after.address = 113;
    // Entries stand in the order they were made, and the last one of a unit decides. R-007 has
    // none, and "r-002" is in lower case to show that names match whatever their case.
    const QList<RecordEntry> record{
        entry("R-001", Outcome::Verified, settings(101)),
        entry("r-002", Outcome::Unchanged, settings(102)),
        mismatch,
        entry("R-004", Outcome::PortError, settings(104)),
        entry("R-005", Outcome::Verified, settings(105)),
        // A later attempt that was stopped leaves the unit to do again.
        entry("R-005", Outcome::Stopped, settings(105)),
        entry("R-006", Outcome::NotFound, settings(106)),
        // Done at last after a failure.
        entry("R-006", Outcome::Verified, settings(106)),
    };
    const ResumeState state = ResumeState::build(plan, record);
    EXPECT_TRUE(state.problems().isEmpty());
    EXPECT_FALSE(state.planChanged());
    EXPECT_EQ(labels(state.done()), QStringList({"R-001", "R-002", "R-006"}));
    EXPECT_EQ(labels(state.remaining()), QStringList({"R-003", "R-004", "R-005", "R-007"}));
    EXPECT_EQ(state.status("R-002"), Status::Done);
    // Each entry counts as one attempt whatever its outcome: R-005 has two, so the next is 3,
    // while R-007 has none and starts at 1.
    EXPECT_EQ(state.attempts("R-005"), 2);
    EXPECT_EQ(state.nextAttempt("R-005"), 3);
    EXPECT_EQ(state.nextAttempt("R-007"), 1);
    EXPECT_EQ(state.lastEntry("r-005")->outcome, Outcome::Stopped);

    // A plan that leaves the channel to the device: done whatever channel the unit holds.
    const Plan open = planOf("unit,address\nR-001,101\n");
    // The device was recorded on channel 17, which cannot contradict a plan without a frequency
    // column.
    const ResumeState openState
        = ResumeState::build(open, {entry("R-001", Outcome::Verified, settings(101, 17))});
    EXPECT_EQ(openState.status("R-001"), Status::Done);
}

TEST(ResumeState, RedoWorksOnAUnitAgain)
{
    const Plan plan = planOf(planFile(3));
    const QList<RecordEntry> record{entry("R-001", Outcome::Verified, settings(101)),
                                    entry("R-002", Outcome::Verified, settings(102))};
    // A redo name is matched without regard to case, and one the plan lacks is reported while the
    // others still take effect.
    ResumeState state = ResumeState::build(plan, record, {"r-001", "R-099"});
    // The redo request outweighs the Verified entry, and R-001 returns to its place in plan order,
    // ahead of R-003.
    EXPECT_EQ(state.status("R-001"), Status::Redo);
    EXPECT_EQ(labels(state.remaining()), QStringList({"R-001", "R-003"}));
    // Fatal if it fails, since the next lines index into the list.
    ASSERT_EQ(state.problems().size(), 1);
    EXPECT_EQ(state.problems()[0].kind, PlanProblem::Kind::UnknownRedoUnit);
    EXPECT_EQ(FleetMessages::planProblem(state.problems()[0]),
              "The unit \"R-099\" to be redone is not in the plan.");

    // The run's own entries move units along.
    RecordEntry redone = entry("R-001", Outcome::Verified, settings(101), "2026-05-04T08:00:00Z");
    // A successful entry added after build() uses up the redo request; otherwise R-001 would stay
    // in remaining() for the whole run. Its attempts become 2, the recorded one and this one.
    // R-003 gets an entry too, but NotVerified leaves it to do.
    state.add(redone);
    state.add(entry("R-003", Outcome::NotVerified, settings(103), "2026-05-04T08:01:00Z"));
    EXPECT_EQ(state.status("R-001"), Status::Done);
    EXPECT_EQ(labels(state.remaining()), QStringList({"R-003"}));
    EXPECT_EQ(state.attempts("R-001"), 2);
}

TEST(ResumeState, TheRecordContradictingThePlanIsAProblemOfItsRow)
{
    // R-001 was given 101; the plan now gives it 111, and gives 101 to R-004.
    const Plan plan = planOf(planFile(4, {{1, 111}, {4, 101}}));
    const QList<RecordEntry> record{entry("R-001", Outcome::Verified, settings(101)),
                                    entry("R-002", Outcome::Unchanged, settings(102))};
    const ResumeState state = ResumeState::build(plan, record);
    // One swap gives two problems, one for each row involved. R-002 is recorded with the address
    // the plan still gives it and adds none.
    ASSERT_EQ(state.problems().size(), 2);
    EXPECT_EQ(state.problems()[0].kind, PlanProblem::Kind::UnitRecordedOtherwise);
    // Rows are counted with the header as row 1, so R-001 is row 2 and R-004 is row 5.
    EXPECT_EQ(state.problems()[0].row, 2);
    EXPECT_EQ(FleetMessages::planProblem(state.problems()[0]),
              "Row 2: the record says R-001 was given 19200 8N1, address 101, channel 5 (415 MHz) "
              "on 2026-05-03 10:32 UTC, but the plan now gives it 19200 8N1, address 111, "
              "channel 5 (415 MHz). Redo the unit to give it the new values, or correct the "
              "plan.");
    EXPECT_EQ(state.problems()[1].kind, PlanProblem::Kind::AddressRecorded);
    EXPECT_EQ(state.problems()[1].row, 5);
    EXPECT_EQ(FleetMessages::planProblem(state.problems()[1]),
              "Row 5: the record says the address 101 was given to R-001 on 2026-05-03 10:32 UTC, "
              "so R-004 cannot have it; give R-004 another address.");

    // Redoing R-001 is what the new plan asks for: both problems go.
    const ResumeState redo = ResumeState::build(plan, record, {"R-001"});
    // Plan and record are the same as before. With R-001 to be redone, its old address 101 no
    // longer counts as taken, which frees it for R-004.
    EXPECT_TRUE(redo.problems().isEmpty());
}

TEST(ResumeState, ADeviceHoldingAnotherUnitsValuesIsRecognised)
{
    const Plan plan = planOf(planFile(9));
    RecordEntry written
        = entry("R-007", Outcome::NotVerified, settings(107), "2026-05-03T10:40:00Z");
    written.after = {};
    ResumeState state = ResumeState::build(
        plan,
        {entry("R-006", Outcome::Verified, settings(106), "2026-05-03T10:32:00Z"), written,
         entry("R-008", Outcome::PortError, settings(108), "2026-05-03T10:41:00Z")});

    const std::optional<ResumeState::Given> again = state.givenTo(settings(106));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->unit, "R-006");
    EXPECT_EQ(again->time, at("2026-05-03T10:32:00Z"));
    EXPECT_EQ(again->outcome, Outcome::Verified);
    // Exactly the values: another channel or line is another device.
    EXPECT_EQ(state.givenTo(settings(106, 6)), std::nullopt);
    EXPECT_EQ(state.givenTo(settings(106, 5, 9600)), std::nullopt);
    // Written but never read back: its planned values are what it was given.
    EXPECT_EQ(state.givenTo(settings(107))->unit, "R-007");
    // A port that failed says nothing of the device.
    EXPECT_EQ(state.givenTo(settings(108)), std::nullopt);

    // Later entries of the run count: a unit whose write was read back otherwise no longer
    // holds what it was given, and what it holds instead is no unit's values (a device that
    // kept its factory values after a failed write is like every new one).
    RecordEntry moved = entry("R-006", Outcome::Mismatch, settings(106), "2026-05-03T11:00:00Z");
    moved.after = RecordSettings::of(settings(116));
    state.add(moved);
    EXPECT_EQ(state.givenTo(settings(106)), std::nullopt);
    EXPECT_EQ(state.givenTo(settings(116)), std::nullopt);
    state.add(entry("R-006", Outcome::Verified, settings(116), "2026-05-03T11:05:00Z"));
    EXPECT_EQ(state.givenTo(settings(116))->unit, "R-006");
    state.add(entry("R-006", Outcome::PortError, settings(106), "2026-05-03T11:06:00Z"));
    EXPECT_EQ(state.givenTo(settings(116))->unit, "R-006");
    state.add(entry("R-009", Outcome::Verified, settings(109), "2026-05-03T11:10:00Z"));
    EXPECT_EQ(state.givenTo(settings(109))->unit, "R-009");
}

TEST(ProvisionSetup, AChangedPlanIsRefusedUnlessAccepted)
{
    QTemporaryDir dir;
    const QString planPath = writeFile(dir, "batch1.csv", planFile(3));
    const QString recordPath = Record::pathBeside(planPath);
    const ProvisionSetup fresh = ProvisionSetup::prepare({planPath, {}, {}, {}, false});
    ASSERT_TRUE(fresh.canStart());
    EXPECT_EQ(fresh.recordPath, dir.filePath("batch1.record.jsonl"));
    EXPECT_FALSE(fresh.record.exists());
    EXPECT_EQ(labels(fresh.resume.remaining()), QStringList({"R-001", "R-002", "R-003"}));

    // A run of this plan writes its first unit.
    {
        RecordEntry done = entry("R-001", Outcome::Verified, settings(101));
        done.planSha256 = fresh.plan.sha256;
        ASSERT_EQ(appendTo(recordPath, {done}), std::nullopt);
    }
    const ProvisionSetup resumed = ProvisionSetup::prepare({planPath, {}, {}, {}, false});
    EXPECT_TRUE(resumed.canStart());
    EXPECT_FALSE(resumed.planChanged);
    EXPECT_EQ(labels(resumed.resume.remaining()), QStringList({"R-002", "R-003"}));

    // The plan is edited: one more unit.
    writeFile(dir, "batch1.csv", planFile(4));
    const ProvisionSetup changed = ProvisionSetup::prepare({planPath, {}, {}, {}, false});
    EXPECT_TRUE(changed.planChanged);
    EXPECT_TRUE(changed.problems.isEmpty());
    EXPECT_FALSE(changed.canStart());
    EXPECT_TRUE(FleetMessages::planChanged(recordPath).contains("another SHA-256"));
    const ProvisionSetup accepted = ProvisionSetup::prepare({planPath, {}, {}, {}, true});
    EXPECT_TRUE(accepted.canStart());
    EXPECT_EQ(labels(accepted.resume.remaining()), QStringList({"R-002", "R-003", "R-004"}));

    // A record that cannot be taken stops the run before it starts.
    const ProvisionSetup refused
        = ProvisionSetup::prepare({planPath, QStringLiteral("/dev/null"), {}, {}, false});
    EXPECT_TRUE(refused.recordRefused());
    EXPECT_FALSE(refused.canStart());

    // A plan with problems, and the record's contradictions, are all listed together.
    writeFile(dir, "batch1.csv", "unit,address\nR-001,111\nR-002,70000\nR-009,101\n");
    const ProvisionSetup wrong = ProvisionSetup::prepare({planPath, {}, {}, {"R-404"}, true});
    EXPECT_FALSE(wrong.canStart());
    QList<PlanProblem::Kind> kinds;
    for (const PlanProblem &problem : wrong.problems)
        kinds << problem.kind;
    EXPECT_EQ(kinds,
              QList<PlanProblem::Kind>(
                  {PlanProblem::Kind::UnknownRedoUnit, PlanProblem::Kind::UnitRecordedOtherwise,
                   PlanProblem::Kind::BadAddress, PlanProblem::Kind::AddressRecorded}));

    // A plan in hand (a window's, not saved) is judged as its file would be.
    const QByteArray edited = "unit,address\nR-001,111\nR-002,70000\nR-009,101\n";
    const ProvisionSetup inHand = ProvisionSetup::of(PlanReader::parse(edited),
                                                     Record::read(recordPath), {}, {"R-404"}, true);
    QList<PlanProblem::Kind> inHandKinds;
    for (const PlanProblem &problem : inHand.problems)
        inHandKinds << problem.kind;
    EXPECT_EQ(inHandKinds, kinds);
    EXPECT_EQ(inHand.recordPath, recordPath);
    EXPECT_EQ(labels(inHand.resume.remaining()), labels(wrong.resume.remaining()));
}

} // namespace
