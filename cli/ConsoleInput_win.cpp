#include "cli/ConsoleInput.h"

#include <QMetaObject>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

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
            char line[LineChunk];
            while (std::fgets(line, sizeof line, stdin)) {
                // A line longer than the buffer comes in pieces; only the last one ends it.
                if (std::strchr(line, '\n'))
                    shared->post(&ConsoleInput::lineEntered);
            }
            shared->post(&ConsoleInput::closed);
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

        void post(void (ConsoleInput::*signal)())
        {
            std::lock_guard lock(mutex);
            if (ConsoleInput *receiver = input)
                QMetaObject::invokeMethod(
                    receiver, [receiver, signal] { emit(receiver->*signal)(); },
                    Qt::QueuedConnection);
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
