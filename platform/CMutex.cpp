// Re-entrant timed mutex and its scoped holder.
#include "platform/CMutex.h"

#include <cassert>

// A negative time-out waits without limit; each successful Lock needs its own Unlock, which the
// scoped holder tracks in a flag.
bool CMutex::Lock(int timeoutMs)
{
    if (timeoutMs < 0)
    {
        m_mutex.lock();
        return true;
    }
    return m_mutex.try_lock_for(WaitDuration(timeoutMs));
}

void CMutex::Unlock()
{
    m_mutex.unlock();
}

CSingleLock::CSingleLock(CMutex* mutex, bool initialLock) : m_mutex(mutex)
{
    assert(mutex);
    if (initialLock)
        m_locked = m_mutex->Lock();
}

CSingleLock::~CSingleLock()
{
    Unlock();
}

bool CSingleLock::Lock(int timeoutMs)
{
    // Repeated calls add no second level to the re-entrant mutex, so one Unlock suffices.
    if (m_locked)
        return true;
    m_locked = m_mutex->Lock(timeoutMs);
    return m_locked;
}

void CSingleLock::Unlock()
{
    if (!m_locked)
        return;
    m_mutex->Unlock();
    m_locked = false;
}
