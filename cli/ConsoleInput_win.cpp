#include "cli/ConsoleInput.h"

#include <QMetaObject>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include <io.h>

namespace {

constexpr int LineChunk = 256;

} // namespace

// The console hands over whole lines to a blocking read only; the thread that waits for them is
// left to end with the program, as nothing can wake it from its read. What it finds is posted
// to the input while the input is there; posted calls die with their receiver.
class ConsoleInput::Reader
{
public:
    explicit Reader(ConsoleInput *input)
        : m_shared(std::make_shared<Shared>())
    {
        m_shared->input = input;
        std::thread([shared = m_shared] {
            char piece[LineChunk];
            QByteArray line;
            while (std::fgets(piece, sizeof piece, stdin)) {
                // A line longer than the buffer comes in pieces; only the last one ends it.
                const qsizetype length = qsizetype(std::strlen(piece));
                line += QByteArray(piece, std::min<qsizetype>(length, MaxLineBytes - line.size()));
                if (!std::strchr(piece, '\n'))
                    continue;
                while (line.endsWith('\n') || line.endsWith('\r'))
                    line.chop(1);
                // The console is switched to UTF-8 for output; input comes in its own code page.
                shared->postLine(QString::fromLocal8Bit(std::exchange(line, {})));
            }
            shared->postClosed();
        }).detach();
    }
    ~Reader()
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->input = nullptr;
    }

private:
    struct Shared
    {
        std::mutex mutex;
        ConsoleInput *input = nullptr;

        void postLine(const QString &text)
        {
            std::lock_guard lock(mutex);
            if (ConsoleInput *receiver = input)
                QMetaObject::invokeMethod(
                    receiver, [receiver, text] { emit receiver->lineEntered(text); },
                    Qt::QueuedConnection);
        }
        void postClosed()
        {
            std::lock_guard lock(mutex);
            if (ConsoleInput *receiver = input)
                QMetaObject::invokeMethod(
                    receiver, [receiver] { emit receiver->closed(); }, Qt::QueuedConnection);
        }
    };

    std::shared_ptr<Shared> m_shared;
};

ConsoleInput::ConsoleInput(QObject *parent)
    : QObject(parent)
    , m_reader(std::make_unique<Reader>(this))
{ }

ConsoleInput::~ConsoleInput() = default;

bool ConsoleInput::isTerminal()
{
    return ::_isatty(::_fileno(stdin)) != 0;
}
