// Worker thread over std::thread; the stop request and the end of the procedure are flags
// under one mutex, so both can be waited for with a time-out.
#include "platform/CThread.h"

#include <exception>
#include <system_error>

// Runs a procedure on a std::thread and lets it and its owner signal each other through
// m_stopRequested and m_running, guarded by m_mutex and announced on m_changed. Start resets the
// state and launches Run, which calls the procedure, turns an exception into the text in m_failure
// and clears m_running at the end. RequestStop wakes WaitForStop, and the end of Run wakes Wait.
// The destructor asks for the stop before it joins, because the join lasts as long as the
// procedure does.
CThread::~CThread()
{
    RequestStop();
    Join();
}

bool CThread::Start(TProcedure procedure)
{
    if (IsRunning())
        return false;
    // A procedure that has returned still leaves m_thread joinable, and assigning a new thread to
    // a joinable one calls std::terminate.
    Join();
    {
        const std::lock_guard lock(m_mutex);
        m_stopRequested = false;
        // Set before the thread exists: set afterwards, it could overwrite the false written by a
        // procedure that ended quickly, and Wait would never finish.
        m_running = true;
        m_failure.Empty();
    }
    try
    {
        m_thread = std::thread([this, body = std::move(procedure)] { Run(body); });
    }
    catch (const std::system_error& error)
    {
        const std::lock_guard lock(m_mutex);
        m_running = false;
        m_failure = error.what();
        return false;
    }
    return true;
}

void CThread::Run(const TProcedure& procedure)
{
    CString failure;
    try
    {
        procedure(*this);
    }
    catch (const std::exception& error)
    {
        failure = error.what();
    }
    catch (...)
    {
        failure = "unknown exception";
    }
    // The failure text and the cleared flag change under one lock, so whoever sees the procedure
    // ended also finds its failure text.
    const std::lock_guard lock(m_mutex);
    m_failure = failure;
    m_running = false;
    m_changed.notify_all();
}

void CThread::RequestStop()
{
    const std::lock_guard lock(m_mutex);
    m_stopRequested = true;
    m_changed.notify_all();
}

bool CThread::IsStopRequested() const
{
    const std::lock_guard lock(m_mutex);
    return m_stopRequested;
}

bool CThread::WaitForStop(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    const auto stop = [this] { return m_stopRequested; };
    if (timeoutMs < 0)
    {
        m_changed.wait(lock, stop);
        return true;
    }
    // Returns the state of the flag, not whether a wake-up came: a stop requested earlier gives
    // true at once, even with a time-out of 0.
    return m_changed.wait_for(lock, WaitDuration(timeoutMs), stop);
}

bool CThread::Wait(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    const auto ended = [this] { return !m_running; };
    if (timeoutMs < 0)
    {
        m_changed.wait(lock, ended);
        return true;
    }
    // A procedure that was never started counts as ended, so this returns true without waiting.
    return m_changed.wait_for(lock, WaitDuration(timeoutMs), ended);
}

void CThread::Join()
{
    if (!m_thread.joinable())
        return;
    // A procedure that ends its own thread object cannot join itself.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

bool CThread::IsRunning() const
{
    const std::lock_guard lock(m_mutex);
    return m_running;
}

CString CThread::GetFailure() const
{
    const std::lock_guard lock(m_mutex);
    return m_failure;
}
