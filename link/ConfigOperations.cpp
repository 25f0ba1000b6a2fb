#include "ConfigOperations.h"

#include "frames.h"
#include "uutils.h"

namespace ConfigOperations {

namespace {

using Field = ConfigHost::Field;

// Keeps the port object in the host's field for the whole operation and frees it at the end,
// whichever way the operation ends.
class SerialSession
{
public:
    explicit SerialSession(ConfigHost &host)
        : m_host(host)
        , m_serial(host.createSerial())
    {
        m_host.setSerial(m_serial.get());
    }
    ~SerialSession()
    {
        m_serial.reset();
        m_host.setSerial(nullptr);
    }
    SerialSession(const SerialSession &) = delete;
    SerialSession &operator=(const SerialSession &) = delete;

    SerialPort *operator->() const { return m_serial.get(); }

private:
    ConfigHost &m_host;
    std::unique_ptr<SerialPort> m_serial;
};

// Opens the port named in the port field. Nothing can answer on a port that did not open, so
// the operation then ends at once with errorMessage and the reason, put into message.
bool openOrExplain(ConfigHost &host, const SerialSession &serial, const QString &errorMessage,
                   QString &message)
{
    serial->open(host.fieldText(Field::Port));
    if (serial->isOpen())
        return true;
    host.workDone();
    const QString reason = serial->openFailureDescription();
    message = reason.isEmpty() ? errorMessage : errorMessage + u'\n' + reason;
    host.showMessage(message);
    return false;
}

QString entryOr(const QStringList &list, qsizetype index, const QString &fallback)
{
    return index < list.size() ? list[index] : fallback;
}

} // namespace

ReadResult readParameters(ConfigHost &host)
{
    ReadResult result;
    SerialSession serial(host);
    if (!openOrExplain(host, serial, rsReadError, result.message))
        return result;

    // The scan walks the lists, not the texts, so edits made while it runs do not disturb it.
    const QStringList bauds = host.fieldList(Field::Baud);
    const QStringList formats = host.fieldList(Field::Data);
    const QStringList newBauds = host.fieldList(Field::BaudN);
    const QStringList newFormats = host.fieldList(Field::DataN);
    const int attempts = int(bauds.size() * formats.size());

    QByteArray reply(Frames::ReplyLength, '\0');
    int channel = 0;
    bool answered = false;
    for (qsizetype b = 0; b < bauds.size() && !answered; ++b) {
        for (qsizetype f = 0; f < formats.size() && !answered; ++f) {
            ++result.attempts;
            // Announced first, so that the events run next repaint the progress at once.
            host.scanAttempt(result.attempts, attempts, bauds[b] + u' ' + formats[f]);
            host.processEvents();
            host.sleep(SettleMs);
            serial->configure(Frames::baudFor(bauds[b]), Frames::DataBits,
                              Frames::parityFor(formats[f]), Frames::StopBits, false, false);
            host.sleep(SettleMs);
            serial->send(Frames::readRequest());
            host.setStartTime(host.now());
            serial->Tag = 1;

            while (host.now() - host.startTime() < ListenDays && serial->Tag == 1) {
                if (serial->waitForInput(PollMs)) {
                    host.sleep(ReplyGatherMs);
                    const QByteArray received = serial->receive(Frames::ReplyLength);
                    // Positions a receive did not fill keep what they held.
                    reply.replace(0, received.size(), received);
                    // A reply cut short by the receive limit is not trusted.
                    if (received.size() == Frames::ReplyLength && Frames::isReplyAccepted(reply)) {
                        host.setFieldText(Field::Baud, bauds[b]);
                        host.setFieldText(Field::Data, formats[f]);
                        host.setFieldText(Field::BaudN, entryOr(newBauds, b, bauds[b]));
                        host.setFieldText(Field::DataN, entryOr(newFormats, f, formats[f]));
                        host.processEvents();
                        const Frames::ReplyFields fields = Frames::decodeReply(reply);
                        host.setFieldText(Field::Address, Utils.IntToStrSafe(fields.address));
                        const QStringList frequencies = host.fieldList(Field::Frequency);
                        channel = fields.channelIndex;
                        result.channelOutsideList = channel >= frequencies.size();
                        // Better an empty field than a frequency the device did not report.
                        host.setFieldText(Field::Frequency,
                                          entryOr(frequencies, channel, QString()));
                        serial->Tag = 0;
                    }
                }
                host.processEvents();
            }
            answered = serial->Tag == 0;
        }
    }

    result.accepted = answered;
    host.workDone();
    if (!result.accepted)
        result.message = rsReadError;
    else if (result.channelOutsideList)
        result.message = rsReadOk + u'\n'
            + QStringLiteral("The device reports channel %1, which is outside the "
                             "frequency list.")
                  .arg(channel);
    else
        result.message = rsReadOk;
    host.showMessage(result.message);
    return result;
}

WriteResult writeParameters(ConfigHost &host)
{
    // The frame is complete before the port is touched.
    const QByteArray frame = Frames::writeRequest(
        Utils.StrToIntDef0(host.fieldText(Field::Address)),
        Frames::indexOfText(host.fieldList(Field::Frequency), host.fieldText(Field::Frequency)),
        Frames::indexOfText(host.fieldList(Field::DataN), host.fieldText(Field::DataN)),
        Frames::indexOfText(host.fieldList(Field::BaudN), host.fieldText(Field::BaudN)));

    WriteResult result;
    SerialSession serial(host);
    if (!openOrExplain(host, serial, rsWriteError, result.message))
        return result;

    host.sleep(SettleMs);
    serial->configure(Frames::baudFor(host.fieldText(Field::Baud)), Frames::DataBits,
                      Frames::parityFor(host.fieldText(Field::Data)), Frames::StopBits, false,
                      false);
    host.sleep(SettleMs);
    result.sent = serial->send(frame) == frame.size();
    host.sleep(WriteDrainMs);

    host.workDone();
    result.message = result.sent ? rsWriteCompleted : rsWriteError;
    host.showMessage(result.message);
    return result;
}

} // namespace ConfigOperations
