// Event over a mutex, a flag and a condition variable.
#include "platform/CEvent.h"

CEvent::CEvent(bool initiallySet, bool manualReset)
    : m_set(initiallySet), m_manualReset(manualReset)
{
}

void CEvent::Set()
{
    // Notified under the lock: a released waiter may destroy the event as soon as it runs.
    const std::lock_guard lock(m_mutex);
    m_set = true;
    if (m_manualReset)
        m_changed.notify_all();
    else
        m_changed.notify_one();
}

void CEvent::Reset()
{
    const std::lock_guard lock(m_mutex);
    m_set = false;
}

bool CEvent::Wait(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    const auto isSet = [this] { return m_set; };
    if (timeoutMs < 0)
        m_changed.wait(lock, isSet);
    else if (!m_changed.wait_for(lock, WaitDuration(timeoutMs), isSet))
        return false;
    if (!m_manualReset)
        m_set = false;
    return true;
}
