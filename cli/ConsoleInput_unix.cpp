/*
 * Turns the bytes of standard input into lineEntered() and closed() signals, collecting them in
 * m_line until a line feed arrives, since one read may bring part of a line or several.
 */
#include "cli/ConsoleInput.h"

#include <QSocketNotifier>

#include <cerrno>
#include <utility>

#include <unistd.h>

namespace {

constexpr int ReadChunk = 256;

} // namespace

// Reads what is there whenever the event loop says standard input can be read; a terminal in
// its usual mode hands over whole lines.
class ConsoleInput::Reader
{
public:
    explicit Reader(ConsoleInput *input)
        : m_input(input)
        , m_notifier(STDIN_FILENO, QSocketNotifier::Read)
    {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, input, [this] { take(); });
    }

private:
    void take()
    {
        char bytes[ReadChunk];
        const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (count < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (count <= 0) {
            // Input at its end stays readable, so an enabled notifier would fire again and again
            // and repeat closed().
            m_notifier.setEnabled(false);
            emit m_input->closed();
            return;
        }
        for (ssize_t i = 0; i < count; ++i) {
            if (bytes[i] != '\n') {
                // Bytes past the limit are skipped up to the line feed, so the next line starts
                // clean.
                if (m_line.size() < MaxLineBytes)
                    m_line += bytes[i];
                continue;
            }
            if (m_line.endsWith('\r'))
                m_line.chop(1);
            // The exchange empties m_line before the signal goes out.
            emit m_input->lineEntered(QString::fromLocal8Bit(std::exchange(m_line, {})));
        }
    }

    ConsoleInput *m_input;
    QByteArray m_line;
    QSocketNotifier m_notifier;
};

ConsoleInput::ConsoleInput(QObject *parent)
    : QObject(parent)
    , m_reader(std::make_unique<Reader>(this))
{ }

ConsoleInput::~ConsoleInput() = default;

bool ConsoleInput::isTerminal()
{
    return ::isatty(STDIN_FILENO) == 1;
}
