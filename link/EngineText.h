#pragma once

#include "link/OperationResults.h"
#include "link/PortAddress.h"
#include "link/PortFailure.h"
#include "utils/Language.h"

#include <QCoreApplication>
#include <QString>

// The sentences the window and ostrel-cli both say the same way: why a port did not open, why a
// device server's line could not be set, why a port went away, why a read found nothing. Each is
// written here once, whole, and worded when a front end shows it, in the user's language.
class EngineText
{
    Q_DECLARE_TR_FUNCTIONS(EngineText)

public:
    // "The serial port "/dev/ttyUSB0" does not exist." and the other reasons.
    static QString openFailure(const OpenFailure &failure, const PortAddress &port);
    // "The device server "rfc2217://gw:4001" kept 9600 8N1 when asked for 19200 8E1: ..."
    static QString lineFailure(const LineFailure &failure, const PortAddress &port);
    // A port that went away under a write: "... was disconnected: check the adapter and its
    // cable, then try again."
    static QString portLost(const PortAddress &port, LossCause cause);
    // The same during a read's scan ("... then read again.").
    static QString portLostDuringScan(const PortAddress &port, LossCause cause);
    // Why a read found no device, from what its attempts recorded; empty for a read that was
    // answered or stopped.
    static QString readFailure(const ReadResult &result);
    // Why a device server's port text cannot be used: ""tcp://gw" has no port number: write it
    // as tcp://HOST:PORT."
    static QString addressProblem(const PortAddress &port);
    // A lock file that named nobody, taken away as a port opened: "The lock file
    // /var/lock/LCK..ttyUSB0 was empty and unchanged for 12 s, ...".
    static QString staleLockRemoved(const StaleLock &lock);
    // The programs holding a port: "ModemManager (process 812), process 44".
    static QString holders(const QList<PortHolder> &holders);
    // A list of values as a sentence lists them: "9600 8E1, 19200 8N1".
    static QString list(const QStringList &items);
    // The values to choose from, the last after "or": "9600, 19200 or 38400".
    static QString oneOf(const QStringList &items);
    // A device's settings one after another: "19200 8N1, address 100, channel 5 (415 MHz)". Not
    // joined as a list of values is: each item is a setting with its own name.
    static QString settingsList(const QStringList &settings);
    // A channel without its frequency (one beyond the band): "channel 40".
    static QString channel(int channel);

    // What a write came to, in the words the window, ostrel-cli and the provisioning library
    // share; settings texts are worded by the caller.
    // The reason nothing was sent, then "Nothing was written.".
    static QString nothingWritten(const QString &why);
    // Settings no device can hold: "... is not what the device can hold. Nothing was written."
    static QString outOfRange(const QString &settings);
    static QString alreadyHolds(const QString &settings);
    static QString wroteVerified(const QString &written);
    static QString wroteButHolds(const QString &written, const QString &held);
    // Written, then the read-back could not be done: why.
    static QString wroteButLost(const QString &written, const QString &why);
    // Progress: the settings being written at the line settings the device listens at now.
    static QString writingAt(const QString &settings, const DeviceModel::LineSettings &current);
    // "410 to 441 MHz".
    static QString bandRange(const DeviceModel::Band &band);
    // "5 s".
    static QString seconds(int ms);
    // Why the language named with --language or OSTREL_LANGUAGE is not spoken: "--language
    // takes zh_TW, zh_CN or en, not 'tw'"; empty where none was refused.
    static QString languageRefused(const Language::Choice &choice);
};
