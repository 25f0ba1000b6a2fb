#pragma once

#include "link/DeviceModel.h"
#include "link/PortAddress.h"
#include "link/PortFailure.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What came back for one read request.
enum class AttemptOutcome {
    Silent, // nothing came back
    Garbled, // bytes came, none formed a reply
    Short, // a reply cut short by the receive limit
    Answered, // a reply was accepted
    PortLost, // the device went away
    Flooded, // far more bytes came than a reply explains; none was taken for one
};

QString outcomeName(AttemptOutcome outcome);

struct Attempt
{
    // How many received bytes are kept for a record.
    static constexpr int KeptBytes = 16;
    // An attempt that receives more than this is flooded: no reply of six bytes explains that
    // many, and among that many bytes of noise a frame that looks like a reply becomes likely.
    // A reply is taken only from an attempt that has received no more; the rest of its bytes
    // are counted, not searched.
    static constexpr int FloodBytes = 256;

    DeviceModel::LineSettings line;
    AttemptOutcome outcome = AttemptOutcome::Silent;
    // Every byte credited to this attempt: those that arrived after its request went out and
    // before the next one did.
    qint64 byteCount = 0;
    QByteArray firstBytes;
};

struct ReadResult
{
    enum class Ending { Answered, NoAnswer, PortNotOpened, PortLost, Stopped, LineNotSet };

    Ending ending = Ending::NoAnswer;
    PortAddress port;
    // The port was opened (a device server took the connection).
    bool portOpened = false;
    // Why the port did not open (PortNotOpened).
    OpenFailure openFailure;
    // A lock file naming nobody that the port's opening took away, told with the first result
    // after it.
    std::optional<StaleLock> removedLock;
    // Why the line could not be set to an attempt's settings (LineNotSet).
    LineFailure lineFailure;
    // Why the port went away (PortLost).
    LossCause lossCause = LossCause::None;
    // The line's settings are fixed at a device server: the one attempt ran at whatever they are.
    bool lineFixed = false;
    // What the device reported, at the line settings it answered under.
    std::optional<DeviceModel::DeviceSettings> device;
    // One record per request sent, in order.
    QList<Attempt> attempts;
};

struct WriteResult
{
    enum class Ending {
        Sent, // the whole request is out
        PortNotOpened,
        SendFailed, // the system did not take the whole request
        PortLost,
        Stopped, // stopped before the request went out; nothing was sent
        LineNotSet, // the line could not be set to the current settings; nothing was sent
        OutOfRange, // the target is no settings the device can hold; nothing was sent
    };
    // What the read at the new line settings found after the request went out.
    enum class Check { Skipped, Matched, Mismatched, NoAnswer, PortLost, Stopped, LineNotSet };

    Ending ending = Ending::Sent;
    PortAddress port;
    // The port was opened (a device server took the connection).
    bool portOpened = false;
    OpenFailure openFailure;
    // As for a read.
    std::optional<StaleLock> removedLock;
    // Why the line could not be set, for the write (Ending) or the read-back (Check).
    LineFailure lineFailure;
    // Why the port went away, for the write (Ending) or the read-back (Check).
    LossCause lossCause = LossCause::None;
    // The line's settings are fixed at a device server: the new ones must be set there.
    bool lineFixed = false;
    // What was to be written, and the request that carries it (empty when OutOfRange).
    DeviceModel::DeviceSettings target;
    QByteArray request;
    Check check = Check::Skipped;
    // What the device answered at the new line settings.
    std::optional<DeviceModel::DeviceSettings> readBack;
    QList<Attempt> checkAttempts;
};
