/*
 * Chooses the one sentence that tells a technician why a read or a write failed.
 * explainReadFailure goes by how the read ended; only a read that ran without an answer is judged
 * by its attempts, where the first outcome found in a fixed order decides the wording. The port
 * text itself decides whether a lost port is described as a network connection or as a serial
 * adapter.
 */
#include "ReadDiagnosis.h"

#include "PortAddress.h"

#include <QStringList>

namespace {

// The message below spells this number out as "six", so the two must change together.
constexpr int ScanLength = 6;

// Settings come in the order they were tried. An empty result means no attempt had this outcome,
// which explainReadFailure uses as its test.
QString linesWith(const ReadResult &result, AttemptOutcome outcome)
{
    QStringList lines;
    for (const Attempt &attempt : result.attempts)
        if (attempt.outcome == outcome)
            lines << attempt.line.toString();
    return lines.join(QStringLiteral(", "));
}

QString nothingCameBack(const ReadResult &result)
{
    // One attempt names its setting, six give "any of the six line settings", and another count
    // such as 3 gives "any of the 3 line settings".
    const qsizetype tried = result.attempts.size();
    const QString where = tried == 1
        ? QStringLiteral("at %1").arg(result.attempts[0].line.toString())
        : tried == ScanLength ? QStringLiteral("at any of the six line settings")
                              : QStringLiteral("at any of the %1 line settings").arg(tried);
    return QStringLiteral("Nothing came back %1: check the cable, the device's power and the port.")
        .arg(where);
}

} // namespace

QString explainLostPort(const QString &portPath)
{
    if (PortAddress::parse(portPath).isNetwork())
        return QStringLiteral("The connection to the device server \"%1\" was lost: check the "
                              "network and the server, then try again.")
            .arg(portPath);
    return QStringLiteral("The serial port \"%1\" was disconnected: check the adapter and its "
                          "cable, then try again.")
        .arg(portPath);
}

QString explainReadFailure(const ReadResult &result)
{
    switch (result.ending) {
    case ReadResult::Ending::Answered:
    case ReadResult::Ending::Stopped:
        return {};
    case ReadResult::Ending::PortNotOpened:
        return result.openFailure;
    case ReadResult::Ending::LineNotSet:
        return result.lineFailure;
    case ReadResult::Ending::PortLost:
        if (PortAddress::parse(result.portPath).isNetwork())
            return QStringLiteral("The connection to the device server \"%1\" was lost during "
                                  "the scan: check the network and the server, then read again.")
                .arg(result.portPath);
        return QStringLiteral("The serial port \"%1\" was disconnected during the scan: check the "
                              "adapter and its cable, then read again.")
            .arg(result.portPath);
    // The only ending that goes on to the attempts below; the others have returned.
    case ReadResult::Ending::NoAnswer:
        break;
    }
    // A line that never fell quiet says more than a reply cut short within it.
    if (const QString flooded = linesWith(result, AttemptOutcome::Flooded); !flooded.isEmpty())
        return QStringLiteral("Bytes kept coming at %1 without a reply: is another device or "
                              "program sending on the line, or a device at another speed?")
            .arg(flooded);
    // One sentence is given even for mixed outcomes: with one attempt Short and another Garbled,
    // only the Short one's setting is named.
    if (const QString cut = linesWith(result, AttemptOutcome::Short); !cut.isEmpty())
        return QStringLiteral("A reply came back cut short at %1: check the cable and its "
                              "connections.")
            .arg(cut);
    if (const QString garbled = linesWith(result, AttemptOutcome::Garbled); !garbled.isEmpty())
        return QStringLiteral("Bytes came back at %1 but no reply: is another device or program "
                              "on the line?")
            .arg(garbled);
    // Reached when no attempt was Flooded, Short or Garbled.
    return nothingCameBack(result);
}
