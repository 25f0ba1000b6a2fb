#include "ResultMessages.h"

#include "ValueText.h"

#include "ReadDiagnosis.h"

namespace ResultMessages {

namespace {

QString withLine(const QString &head, const QString &second)
{
    return second.isEmpty() ? head : head + u'\n' + second;
}

} // namespace

// The message of a write, before what a line fixed at a device server adds to it.
static QString forWriteOnly(const WriteResult &result, const DeviceModel::Band &band);

QString forRead(const ReadResult &result, const DeviceModel::Band &band)
{
    switch (result.ending) {
    case ReadResult::Ending::Stopped:
        return {};
    case ReadResult::Ending::Answered: {
        // A line fixed at a device server was never known to us: only the radio side is named.
        QString read = withLine(
            ReadOk,
            result.lineFixed
                ? ValueText::describeRadio(*result.device, band, ValueText::Wording::Frequency)
                : ValueText::describe(*result.device, band, ValueText::Wording::Frequency));
        if (result.lineFixed)
            read = withLine(read,
                            QStringLiteral("The line settings are fixed at the device server "
                                           "\"%1\": the device answered at them, and the line "
                                           "fields are left as they were.")
                                .arg(result.portPath));
        return read;
    }
    default:
        return withLine(ReadError, explainReadFailure(result));
    }
}

QString forWrite(const WriteResult &result, const DeviceModel::Band &band)
{
    const QString message = forWriteOnly(result, band);
    if (!result.lineFixed || result.ending != WriteResult::Ending::Sent)
        return message;
    // The device listens at the new line settings now, which only the server can follow.
    return message + (message.contains(u'\n') ? u' ' : u'\n')
        + QStringLiteral("The device server \"%1\" keeps its own line settings: set them to %2 "
                         "there, or the device will not be found through it again.")
              .arg(result.portPath, result.target.line.toString());
}

QString forWriteOnly(const WriteResult &result, const DeviceModel::Band &band)
{
    switch (result.ending) {
    case WriteResult::Ending::PortNotOpened:
        return withLine(WriteError, result.openFailure);
    case WriteResult::Ending::PortLost:
        return withLine(WriteError, explainLostPort(result.portPath));
    case WriteResult::Ending::SendFailed:
        return withLine(WriteError,
                        QStringLiteral("The serial port \"%1\" did not take the whole request.")
                            .arg(result.portPath));
    case WriteResult::Ending::Stopped:
        return {};
    case WriteResult::Ending::LineNotSet:
        return withLine(WriteError, result.lineFailure + QStringLiteral(" Nothing was written."));
    case WriteResult::Ending::OutOfRange:
        return withLine(
            WriteError,
            QStringLiteral("%1 is not what the device can hold. Nothing was written.")
                .arg(ValueText::describe(result.target, band, ValueText::Wording::Frequency)));
    case WriteResult::Ending::Sent:
        break;
    }
    switch (result.check) {
    case WriteResult::Check::Skipped:
        return WriteCompleted;
    case WriteResult::Check::Matched:
        return withLine(
            WriteCompleted,
            QStringLiteral("The device now holds %1.")
                .arg(ValueText::describe(*result.readBack, band, ValueText::Wording::Frequency)));
    case WriteResult::Check::Mismatched:
        return withLine(
            WriteError,
            QStringLiteral("The device holds %1 instead.")
                .arg(ValueText::describe(*result.readBack, band, ValueText::Wording::Frequency)));
    case WriteResult::Check::NoAnswer:
        // Without an answer nobody knows whether the device took the new values.
        return withLine(WriteError,
                        QStringLiteral("The request was sent but not confirmed: the device has not "
                                       "answered at %1 since. Press Read to find it.")
                            .arg(result.target.line.toString()));
    case WriteResult::Check::PortLost:
        return withLine(WriteError,
                        QStringLiteral("The request was sent but not confirmed. %1")
                            .arg(explainLostPort(result.portPath)));
    case WriteResult::Check::LineNotSet:
        return withLine(
            WriteError,
            QStringLiteral("The request was sent but not confirmed. %1").arg(result.lineFailure));
    case WriteResult::Check::Stopped:
        // The request went out before the stop: the operator is told it was sent.
        return withLine(WriteCompleted,
                        QStringLiteral("The check was stopped: press Read to see what the device "
                                       "holds now."));
    }
    return WriteCompleted;
}

QString forRefusedWrite(const QStringList &problems)
{
    return withLine(WriteError, problems.join(u'\n'));
}

} // namespace ResultMessages
