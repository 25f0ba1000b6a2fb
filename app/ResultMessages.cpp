/*
 * Turns the results of reads and writes, and the fields for which a write was refused, into the
 * text the window shows. forRead() and forWrite() pick a text by how the operation ended,
 * withLine() puts it under one of the four fixed first lines, and much of the wording of failures
 * comes from EngineText. radio(), settings() and frequency() name device values the same way
 * wherever they appear. An empty string means there is nothing to show, and withLockNote() relies
 * on that when it adds its line to a finished message.
 */
#include "app/ResultMessages.h"

#include "link/EngineText.h"

#include <QRegularExpression>

namespace {

// With no second text the head stands alone, without a trailing line break.
QString withLine(const QString &head, const QString &second)
{
    return second.isEmpty() ? head : head + u'\n' + second;
}

// A Windows port name typed where ports have other names (the window's first text is COM1).
bool isWindowsNameNotFoundHere(const OpenFailure &failure, const PortAddress &port)
{
#ifdef Q_OS_WIN
    Q_UNUSED(failure);
    Q_UNUSED(port);
    return false;
#else
    // Built once, on the first call. The anchors make it take the whole name, in either case:
    // "com3" matches, "COM3x" and "/dev/COM3" do not.
    static const QRegularExpression comName(QStringLiteral("^COM[0-9]+$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Both must hold: a port of such a name that fails for another reason keeps the engine's
    // wording.
    return failure.kind == OpenFailure::Kind::NotFound && comName.match(port.text).hasMatch();
#endif
}

} // namespace

QString ResultMessages::openFailure(const OpenFailure &failure, const PortAddress &port)
{
    if (isWindowsNameNotFoundHere(failure, port))
        return tr("The serial port \"%1\" does not exist. Serial ports are named like "
                  "/dev/ttyUSB0 or /dev/ttyACM0 here: pick one from the port list, which shows "
                  "the ports of this machine when you click into the field.")
            .arg(port.shownName());
    return EngineText::openFailure(failure, port);
}

QString ResultMessages::readOk()
{
    return tr("Read Parameter OK !");
}

QString ResultMessages::readError()
{
    return tr("Read Parameter Error !");
}

QString ResultMessages::writeCompleted()
{
    return tr("Write Parameter Completed !");
}

QString ResultMessages::writeError()
{
    return tr("Write Parameter Error !");
}

QString ResultMessages::frequency(int channel, const DeviceModel::Band &band)
{
    // This tests whether the band has a frequency for the channel, not whether the number is zero;
    // a channel without one is named by its number.
    if (const std::optional<int> mhz = band.frequencyOf(channel))
        // A no-break space: the box never breaks the line between the number and its unit.
        return tr("%1\u00a0MHz").arg(*mhz);
    return EngineText::channel(channel);
}

QString ResultMessages::radio(const DeviceModel::DeviceSettings &settings,
                              const DeviceModel::Band &band)
{
    return tr("address %1, %2").arg(settings.address).arg(frequency(settings.channel, band));
}

QString ResultMessages::settings(const DeviceModel::DeviceSettings &settings,
                                 const DeviceModel::Band &band)
{
    return tr("%1, address %2, %3")
        .arg(settings.line.toString())
        .arg(settings.address)
        .arg(frequency(settings.channel, band));
}

// Only the Answered case reads result.device here, and it does so without a check, so a result
// with that ending must carry the device's settings.
QString ResultMessages::forRead(const ReadResult &result, const DeviceModel::Band &band)
{
    switch (result.ending) {
    case ReadResult::Ending::Stopped:
        return {};
    case ReadResult::Ending::Answered: {
        // A line fixed at a device server was never known to us: only the radio side is named.
        if (result.lineFixed)
            return withLine(readOk(), radio(*result.device, band)) + u'\n'
                + tr("The line settings are fixed at the device server \"%1\": the device "
                     "answered at them, and the line fields are left as they were.")
                      .arg(result.port.shownName());
        return withLine(readOk(), settings(*result.device, band));
    }
    case ReadResult::Ending::PortNotOpened:
        return withLine(readError(), openFailure(result.openFailure, result.port));
    // The remaining endings are headed as errors too, and the engine words them from the whole
    // result.
    default:
        return withLine(readError(), EngineText::readFailure(result));
    }
}

// removed is empty when no lock was taken away, and the message then comes back unchanged.
QString ResultMessages::withLockNote(const QString &message,
                                     const std::optional<StaleLock> &removed)
{
    // A stopped operation says nothing; the trace keeps the note.
    if (!removed || message.isEmpty())
        return message;
    return message + u'\n' + EngineText::staleLockRemoved(*removed);
}

QString ResultMessages::forWrite(const WriteResult &result, const DeviceModel::Band &band)
{
    const QString name = result.port.shownName();
    switch (result.ending) {
    case WriteResult::Ending::PortNotOpened:
        return withLine(writeError(), openFailure(result.openFailure, result.port));
    // A loss that ends the write itself. One during the check comes as Check::PortLost below,
    // where the request has already gone out.
    case WriteResult::Ending::PortLost:
        return withLine(writeError(), EngineText::portLost(result.port, result.lossCause));
    case WriteResult::Ending::SendFailed:
        return withLine(writeError(),
                        tr("The serial port \"%1\" did not take the whole request.").arg(name));
    case WriteResult::Ending::Stopped:
        return {};
    // The line settings failed before the request, so the reason is wrapped in the statement that
    // nothing was written. The same failure during the check, Check::LineNotSet, goes without that
    // wrapping.
    case WriteResult::Ending::LineNotSet:
        return withLine(
            writeError(),
            EngineText::nothingWritten(EngineText::lineFailure(result.lineFailure, result.port)));
    case WriteResult::Ending::OutOfRange:
        // The refused target is named in full, as line, address and frequency, by the same
        // settings() that words a device's answer.
        return withLine(writeError(), EngineText::outOfRange(settings(result.target, band)));
    case WriteResult::Ending::Sent:
        break;
    }
    // After a write through a line fixed at a device server, the device listens at the new line
    // settings, which only the server can follow.
    const bool serverMustFollow = result.lineFixed;
    // The new line settings, such as 19200 8N1: what a device server has to be set to, and where
    // the device is expected to answer after the write.
    const QString target = result.target.line.toString();
    switch (result.check) {
    // Nothing was read back, so the text reports completion without saying what the device holds.
    case WriteResult::Check::Skipped:
        if (serverMustFollow)
            return withLine(writeCompleted(),
                            tr("The device server \"%1\" keeps its own line settings: set them "
                               "to %2 there, or the device will not be found through it again.")
                                .arg(name, target));
        return writeCompleted();
    case WriteResult::Check::Matched:
        if (serverMustFollow)
            return withLine(writeCompleted(),
                            tr("The device now holds %1. The device server \"%2\" keeps its own "
                               "line settings: set them to %3 there, or the device will not be "
                               "found through it again.")
                                .arg(settings(*result.readBack, band), name, target));
        return withLine(writeCompleted(),
                        tr("The device now holds %1.").arg(settings(*result.readBack, band)));
    // An answer that differs from the target counts as an error, and the operator sees the
    // device's own values rather than the ones asked for.
    case WriteResult::Check::Mismatched:
        return withLine(writeError(),
                        tr("The device holds %1 instead.").arg(settings(*result.readBack, band)));
    case WriteResult::Check::NoAnswer:
        // Without an answer nobody knows whether the device took the new values.
        if (serverMustFollow)
            return withLine(writeError(),
                            tr("The request was sent but not confirmed: the device has not "
                               "answered since. The device server \"%1\" keeps its own line "
                               "settings: set them to %2 there, then press Read to find it.")
                                .arg(name, target));
        return withLine(writeError(),
                        tr("The request was sent but not confirmed: the device has not answered "
                           "at %1 since. Press Read to find it.")
                            .arg(target));
    // Headed as an error although the request is out: the device may already hold the new values,
    // so the text says "not confirmed" where the first switch would speak of a failed write.
    case WriteResult::Check::PortLost:
        return withLine(writeError(),
                        tr("The request was sent but not confirmed. %1")
                            .arg(EngineText::portLost(result.port, result.lossCause)));
    case WriteResult::Check::LineNotSet:
        return withLine(writeError(),
                        tr("The request was sent but not confirmed. %1")
                            .arg(EngineText::lineFailure(result.lineFailure, result.port)));
    case WriteResult::Check::Stopped:
        // The request went out before the stop, and nobody confirmed it took.
        return withLine(writeError(),
                        tr("The request was sent but not confirmed: the check was stopped. Press "
                           "Read to see what the device holds now."));
    }
    // Reached only by a check value that none of the cases names.
    return writeCompleted();
}

// An empty list gives the first line alone, through withLine().
QString ResultMessages::forRefusedWrite(const QStringList &problems)
{
    return withLine(writeError(), problems.join(u'\n'));
}

// BAUD, Data and Frequency tell only an empty field from a wrong one, so any other problem gets
// the "not one of" text; the Address also tells a number out of range from a text that is no
// address. The current and the new fields take the same lists but are named apart, since one
// refusal may concern both.
QString ResultMessages::fieldProblem(Field field, const QString &text, ValueText::Problem problem,
                                     const DeviceModel::Band &band)
{
    using ValueText::Problem;
    // Taken from the device model, so a speed or format added there shows up in these messages
    // without a change here.
    const QString speeds = EngineText::list(DeviceModel::speedTexts());
    const QString formats = EngineText::list(DeviceModel::formatTexts());
    switch (field) {
    case Field::CurrentBaud:
        if (problem == Problem::Empty)
            return tr("The current BAUD is empty: it takes one of %1.").arg(speeds);
        // Both texts go in with one arg() call, which replaces the markers in a single pass: a
        // typed "%2" stays as typed instead of being filled with the list.
        return tr("The current BAUD \"%1\" is not one of %2.").arg(text, speeds);
    case Field::CurrentData:
        if (problem == Problem::Empty)
            return tr("The current Data is empty: it takes one of %1.").arg(formats);
        return tr("The current Data \"%1\" is not one of %2.").arg(text, formats);
    case Field::NewBaud:
        if (problem == Problem::Empty)
            return tr("The new BAUD is empty: it takes one of %1.").arg(speeds);
        return tr("The new BAUD \"%1\" is not one of %2.").arg(text, speeds);
    case Field::NewData:
        if (problem == Problem::Empty)
            return tr("The new Data is empty: it takes one of %1.").arg(formats);
        return tr("The new Data \"%1\" is not one of %2.").arg(text, formats);
    case Field::Address:
        if (problem == Problem::Empty)
            return tr("The Address is empty: it takes 0 to %1, in decimal or in hexadecimal after "
                      "$ or 0x.")
                .arg(DeviceModel::MaxAddress);
        // The text was readable as a number, so only the limits are repeated, not the ways to
        // write an address.
        if (problem == Problem::OutOfRange)
            return tr("The Address \"%1\" is outside 0 to %2.")
                .arg(text)
                .arg(DeviceModel::MaxAddress);
        return tr("The Address \"%1\" is not an address: 0 to %2 in decimal, or hexadecimal after "
                  "$ or 0x (e.g. $1F or 0x1F).")
            .arg(text)
            .arg(DeviceModel::MaxAddress);
    case Field::Frequency:
        if (problem == Problem::Empty)
            return tr("The Frequency is empty: it takes one of %1.")
                .arg(EngineText::bandRange(band));
        return tr("The Frequency \"%1\" is not one of %2.").arg(text, EngineText::bandRange(band));
    }
    // Each field above returns, so only a value outside the enumeration gets here.
    return {};
}
