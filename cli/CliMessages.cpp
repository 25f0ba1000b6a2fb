/*
 * Turns the results of reads, writes and updates into the sentence shown for a port. A switch on
 * the ending or on the check picks the sentence; wording shared with the engine comes from
 * EngineText, the rest is translated here through tr(). settings() is the common building block,
 * and many of the other functions place its text inside a longer one. A write is told in two
 * stages: writeFailure() speaks for the sending, and checkOutcome() for the reading back that
 * follows it. Nothing is stored between calls, so their order does not matter.
 */
#include "cli/CliMessages.h"

#include "link/EngineText.h"
#include "link/ValueText.h"
#include "utils/FileMessages.h"

using DeviceModel::Band;
using DeviceModel::DeviceSettings;

// Whatever is not Band915 is named 433, so a further band would need its own branch here.
QString CliMessages::bandName(const Band &band)
{
    return band == DeviceModel::Band915 ? QStringLiteral("915") : QStringLiteral("433");
}

QString CliMessages::settings(const DeviceSettings &settings, const Band &band)
{
    // A channel without a frequency in this band gets the second wording, which names the band
    // instead of a MHz figure.
    if (const std::optional<int> mhz = band.frequencyOf(settings.channel))
        return tr("%1, address %2, channel %3 (%4 MHz)")
            .arg(settings.line.toString())
            .arg(settings.address)
            .arg(settings.channel)
            .arg(*mhz);
    return tr("%1, address %2, channel %3 (outside the %4 band)")
        .arg(settings.line.toString())
        .arg(settings.address)
        .arg(settings.channel)
        .arg(bandName(band));
}

QString CliMessages::found(const DeviceSettings &settings, const Band &band, bool lineFixed)
{
    // The class name is needed in this call: the parameter settings hides the function of the same
    // name.
    if (!lineFixed)
        return CliMessages::settings(settings, band);
    if (const std::optional<int> mhz = band.frequencyOf(settings.channel))
        return tr("address %1, channel %2 (%3 MHz), at the line settings fixed at the device "
                  "server")
            .arg(settings.address)
            .arg(settings.channel)
            .arg(*mhz);
    return tr("address %1, channel %2 (outside the %3 band), at the line settings fixed at the "
              "device server")
        .arg(settings.address)
        .arg(settings.channel)
        .arg(bandName(band));
}

// A stop is worded here, and the other endings are left to EngineText. For a write, this read
// comes before the request, so the reason is wrapped in the statement that nothing was written.
QString CliMessages::readFailure(const ReadResult &result, bool forWrite)
{
    const QString why = result.ending == ReadResult::Ending::Stopped
        ? tr("stopped before the device answered.")
        : EngineText::readFailure(result);
    return forWrite ? EngineText::nothingWritten(why) : why;
}

QString CliMessages::stoppedBeforeOpening()
{
    return tr("stopped before the port was opened");
}

// The wording depends on what the device may now hold. After SendFailed or PortLost part of the
// request may have arrived, so the user is told to read the device; Stopped and LineNotSet say
// that nothing was written. An empty text means this function has nothing to tell.
QString CliMessages::writeFailure(const WriteResult &result)
{
    switch (result.ending) {
    case WriteResult::Ending::Sent:
        return {};
    case WriteResult::Ending::PortNotOpened:
        return EngineText::openFailure(result.openFailure, result.port);
    case WriteResult::Ending::SendFailed:
        return tr("the system did not send the whole request; the device may have taken part of "
                  "it: read the device to see what it holds");
    case WriteResult::Ending::PortLost:
        // The second string is a note for translators and is not shown.
        return tr("%1 The request may not have gone out whole: read the device to see what it "
                  "holds.",
                  "after why the port went away")
            .arg(EngineText::portLost(result.port, result.lossCause));
    case WriteResult::Ending::Stopped:
        return tr("stopped before the request went out. Nothing was written.");
    case WriteResult::Ending::LineNotSet:
        return EngineText::nothingWritten(EngineText::lineFailure(result.lineFailure, result.port));
    // Wording the refused settings takes a band, which this function is not given; outOfRange()
    // has it.
    case WriteResult::Ending::OutOfRange:
        return {};
    }
    // The switch has no default, so a compiler that checks enum switches can point out an ending
    // added later.
    return {};
}

// Meant for a request that went out: the texts built here say that the target was written, then
// what the reading back showed.
QString CliMessages::checkOutcome(const WriteResult &result, const Band &band, int verifyTimeoutMs)
{
    const QString wrote = settings(result.target, band);
    switch (result.check) {
    case WriteResult::Check::Skipped:
        return wroteUnchecked(result.target, band);
    case WriteResult::Check::Matched:
        return EngineText::wroteVerified(wrote);
    case WriteResult::Check::Mismatched:
        // Relies on readBack being set whenever the check is Mismatched.
        return EngineText::wroteButHolds(wrote, settings(*result.readBack, band));
    case WriteResult::Check::NoAnswer:
        if (result.lineFixed)
            return tr("wrote %1, but nothing answered within %2: the device may not have taken "
                      "it; read the device to see what it holds")
                .arg(wrote, EngineText::seconds(verifyTimeoutMs));
        // The line named is the target's, because after the write the device is expected to answer
        // at its new settings.
        return tr("wrote %1, but nothing answered at %2 within %3: the device may not have taken "
                  "it; read the device to see what it holds")
            .arg(wrote, result.target.line.toString(), EngineText::seconds(verifyTimeoutMs));
    case WriteResult::Check::PortLost:
        return EngineText::wroteButLost(wrote, EngineText::portLost(result.port, result.lossCause));
    case WriteResult::Check::Stopped:
        return tr("wrote %1, stopped before it was read back: read the device to see what it holds")
            .arg(wrote);
    case WriteResult::Check::LineNotSet:
        return EngineText::wroteButLost(wrote,
                                        EngineText::lineFailure(result.lineFailure, result.port));
    }
    return {};
}

QString CliMessages::unchanged(const DeviceSettings &target, const Band &band)
{
    return EngineText::alreadyHolds(settings(target, band));
}

QString CliMessages::dryRun(const UpdateResult &update, const Band &band)
{
    // The line after "at" is the current one, at which the request would go out, not the target's.
    return tr("would write %1 at %2 with the request %3; nothing was sent")
        .arg(settings(update.target, band), update.current.toString(),
             ValueText::hex(update.request));
}

QString CliMessages::wroteUnchecked(const DeviceSettings &target, const Band &band)
{
    return tr("wrote %1, not read back").arg(settings(target, band));
}

QString CliMessages::serverMustFollow(const QString &outcome, const DeviceModel::LineSettings &line)
{
    return tr("%1; the device server's own line settings must now be %2, or the device will not "
              "be found through it again")
        .arg(outcome, line.toString());
}

QString CliMessages::outOfRange(const DeviceSettings &target, const Band &band)
{
    // settings() can also word a channel that has no frequency, so refused values can still be
    // shown.
    return EngineText::outOfRange(settings(target, band));
}

QString CliMessages::lineUnknown(const PortAddress &port)
{
    return tr("the line settings of \"%1\" are fixed at the device server and unknown here: give "
              "--set-line with the settings the device is to use (normally the server's). "
              "Nothing was written.")
        .arg(port.shownName());
}

// Both numbers are printed as passed: 2 and 10 give "(2/10)", so a zero-based index would show as
// 0.
QString CliMessages::trying(const DeviceModel::LineSettings &line, int number, int count)
{
    return tr("trying %1 (%2/%3)").arg(line.toString()).arg(number).arg(count);
}

QString CliMessages::readingBack(const DeviceModel::LineSettings &line, int tries)
{
    return tr("reading back at %1 (try %2)").arg(line.toString()).arg(tries);
}

QString CliMessages::writing(const DeviceSettings &target, const DeviceModel::LineSettings &current,
                             const Band &band)
{
    return EngineText::writingAt(settings(target, band), current);
}

QString CliMessages::traceRefused(const RegularFile::Problem &why)
{
    return tr("--trace: %1").arg(FileMessages::problem(why));
}

QString CliMessages::traceIncomplete(const RegularFile::Problem &why)
{
    return FileMessages::traceIncomplete(why);
}
