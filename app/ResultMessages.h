#pragma once

#include "link/DeviceModel.h"
#include "link/OperationResults.h"
#include "link/ValueText.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The window's messages: a fixed first line the operator knows, and where it helps a second
// line saying what happened, in the window's terms.
class ResultMessages
{
    Q_DECLARE_TR_FUNCTIONS(ResultMessages)

public:
    // The fields a write takes its values from, as its refusal names them.
    enum class Field { CurrentBaud, CurrentData, NewBaud, NewData, Address, Frequency };

    static QString readOk();
    static QString readError();
    static QString writeCompleted();
    static QString writeError();

    // Empty for a read that was stopped: it ends without a message. The frequency read is one of
    // band.
    static QString forRead(const ReadResult &result, const DeviceModel::Band &band);
    // Empty for a write stopped by the operator before its request went out.
    static QString forWrite(const WriteResult &result, const DeviceModel::Band &band);
    // message, and on a line of its own that the port's opening took away a stale lock file.
    static QString withLockNote(const QString &message, const std::optional<StaleLock> &removed);
    // A write refused before the port was touched; each problem is one line.
    static QString forRefusedWrite(const QStringList &problems);
    // One line of such a refusal: the field, what was typed and what it takes.
    static QString fieldProblem(Field field, const QString &text, ValueText::Problem problem,
                                const DeviceModel::Band &band);
    // The settings as the window's messages name them: "19200 8N1, address 258, 415 MHz".
    static QString settings(const DeviceModel::DeviceSettings &settings,
                            const DeviceModel::Band &band);
    // The same without the line settings: "address 258, 415 MHz".
    static QString radio(const DeviceModel::DeviceSettings &settings,
                         const DeviceModel::Band &band);
    // Why a port did not open; a Windows port name on another system is told how ports are
    // named there.
    static QString openFailure(const OpenFailure &failure, const PortAddress &port);
    // "415 MHz", the unit held on the number's line; "channel 40" for a channel beyond the band.
    static QString frequency(int channel, const DeviceModel::Band &band);
};
