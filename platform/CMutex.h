// CMutex and CSingleLock: the lock shared by threads of one process and its scoped holder.
// The mutex is re-entrant for the thread that holds it, as the code written against it
// expects (a locked operation may call another that locks again).
#pragma once

#include "platform/WaitTimeout.h"

#include <mutex>

class CMutex
{
public:
    CMutex() = default;
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    /// True when the lock was taken within the time-out.
    [[nodiscard]] bool Lock(int timeoutMs = INFINITE);
    void Unlock();

private:
    std::recursive_timed_mutex m_mutex;
};

/// Holds a CMutex while it lives (or from a later Lock); releases it when destroyed. As in the
/// framework, the lock is taken at construction only when asked for.
class CSingleLock
{
public:
    explicit CSingleLock(CMutex* mutex, bool initialLock = false);
    ~CSingleLock();
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    [[nodiscard]] bool Lock(int timeoutMs = INFINITE);
    void Unlock();
    bool IsLocked() const { return m_locked; }

private:
    CMutex* m_mutex;
    bool m_locked = false;
};
