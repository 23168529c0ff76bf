// CThread: a worker thread with a cooperative stop. The owner starts a procedure, may ask it
// to stop, and joins it; the procedure looks at the stop request (or waits on it instead of
// sleeping) and returns. Threads are never killed.
#pragma once

#include "platform/CString.h"
#include "platform/WaitTimeout.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class CThread
{
public:
    using TProcedure = std::function<void(CThread&)>;

    CThread() = default;
    /// Asks the procedure to stop and joins it.
    ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    /// Runs the procedure on a new thread; false (nothing started) while an earlier procedure
    /// still runs or when the system cannot make a thread (GetFailure tells why).
    [[nodiscard]] bool Start(TProcedure procedure);
    /// Sets the stop request; the procedure sees it at its next look.
    void RequestStop();
    bool IsStopRequested() const;
    /// For the procedure: waits until a stop is requested or the time-out passes, in place of
    /// a sleep between polls. True when a stop was requested.
    bool WaitForStop(int timeoutMs);
    /// Waits until the procedure has returned; true when it has.
    [[nodiscard]] bool Wait(int timeoutMs = INFINITE);
    /// Waits for the procedure to return and releases the thread; harmless when not started.
    void Join();
    /// True from Start until the procedure has returned.
    bool IsRunning() const;
    /// The text of an exception that ended the procedure (empty when it returned normally).
    /// Exceptions never leave the thread.
    CString GetFailure() const;

private:
    void Run(const TProcedure& procedure);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::thread m_thread;
    bool m_stopRequested = false;
    bool m_running = false;
    CString m_failure;
};
