/*
 * Pairs the atomic flag with a manual-reset event: set() stores the flag before it signals, so a
 * wait woken by the latch's event finds isSet() true.
 */
#include "link/StopLatch.h"

#include <algorithm>

#include <windows.h>

StopLatch::StopLatch()
    : m_event(::CreateEventW(nullptr, TRUE, FALSE, nullptr))
{ }

StopLatch::~StopLatch()
{
    if (m_event)
        ::CloseHandle(m_event);
}

bool StopLatch::isValid() const
{
    return m_event != nullptr;
}

void StopLatch::set()
{
    if (!m_set.exchange(true, std::memory_order_acq_rel) && m_event)
        ::SetEvent(m_event);
}

bool StopLatch::wait(int ms) const
{
    if (isSet() || ms <= 0)
        return isSet();
    // Without an event this is a plain sleep.
    if (m_event)
        ::WaitForSingleObject(m_event, DWORD(ms));
    else
        ::Sleep(DWORD(ms));
    return isSet();
}

StopLatch::Wake StopLatch::waitFor(void *event, int ms) const
{
    if (isSet())
        return Wake::Stopped;
    // Without m_event the count passed below is 1, so the null second handle is not looked at.
    const HANDLE events[2] = {event, m_event};
    const DWORD woken
        = ::WaitForMultipleObjects(m_event ? 2 : 1, events, FALSE, DWORD(std::max(ms, 0)));
    // The flag is asked before the wait's result, so a stop wins when both events are signalled.
    if (isSet())
        return Wake::Stopped;
    return woken == WAIT_OBJECT_0 ? Wake::Ready : Wake::TimedOut;
}
