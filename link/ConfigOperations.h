#pragma once

#include "SerialPort.h"

#include <QString>
#include <QStringList>

#include <memory>

// What the read and write operations need from the window that runs them: its fields, a way to
// let pending window events run, the clock, the message box and a place to keep the port object.
class ConfigHost
{
public:
    enum class Field { Port, Baud, Data, BaudN, DataN, Address, Frequency };

    virtual ~ConfigHost() = default;

    virtual QString fieldText(Field field) const = 0;
    virtual QStringList fieldList(Field field) const = 0;
    virtual void setFieldText(Field field, const QString &text) = 0;

    virtual void processEvents() = 0;
    // Local date and time in days; the fraction is the time of day.
    virtual double now() const = 0;
    virtual void sleep(int ms) = 0;

    virtual std::unique_ptr<SerialPort> createSerial() = 0;
    // The port object of the running operation, or none between operations.
    virtual void setSerial(SerialPort *serial) = 0;
    // When the current read request was sent.
    virtual void setStartTime(double days) = 0;
    virtual double startTime() const = 0;

    // attempt counts from 1; the pair reads like "19200 8N1".
    virtual void scanAttempt(int attempt, int attempts, const QString &pair) = 0;
    // The operation's work on the port is over; only its message remains.
    virtual void workDone() = 0;
    virtual int showMessage(const QString &text) = 0;
};

namespace ConfigOperations {

constexpr int SettleMs = 500;
constexpr int PollMs = 10;
constexpr int ReplyGatherMs = 10;
constexpr int WriteDrainMs = 40;
// The listening window of one attempt, compared in days: 345.6 ms.
constexpr double ListenDays = 4e-6;

inline const QString rsReadOk = QStringLiteral("Read Parameter OK !");
inline const QString rsReadError = QStringLiteral("Read Parameter Error !");
inline const QString rsWriteCompleted = QStringLiteral("Write Parameter Completed !");
inline const QString rsWriteError = QStringLiteral("Write Parameter Error !");

struct ReadResult
{
    bool accepted = false;
    int attempts = 0;
    // Set when the device reported a channel that has no entry in the frequency list.
    bool channelOutsideList = false;
    QString message;
};

struct WriteResult
{
    bool sent = false;
    QString message;
};

// Tries every speed and format pair of the current-settings lists until the device answers,
// and fills the fields from the reply.
ReadResult readParameters(ConfigHost &host);
// Sends the new settings in one write request under the current line settings.
WriteResult writeParameters(ConfigHost &host);

} // namespace ConfigOperations
