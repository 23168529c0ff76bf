// CEvent: a signal between threads of one process. A manual-reset event stays set until it
// is reset and releases every waiter; an auto-reset event releases one waiter and resets
// itself. Built on a condition variable.
#pragma once

#include "platform/WaitTimeout.h"

#include <condition_variable>
#include <mutex>

class CEvent
{
public:
    /// Argument order as in the framework: initial state first, then the kind.
    explicit CEvent(bool initiallySet = false, bool manualReset = false);
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    void Set();
    void Reset();
    /// True when the event was (or became) set within the time-out; an auto-reset event is
    /// reset again by the wait that it releases.
    [[nodiscard]] bool Wait(int timeoutMs = INFINITE);
    bool IsManualReset() const { return m_manualReset; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set;
    const bool m_manualReset;
};
