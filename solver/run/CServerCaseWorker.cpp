// One case's traffic with its solver server, on a thread of its own.
#include "solver/run/CServerCaseWorker.h"

#include "solver/run/SolverStopRequest.h"

#include <exception>
#include <system_error>

CServerCaseWorker::CServerCaseWorker(ISolverStarter& starter) : m_starter(starter)
{
}

CServerCaseWorker::~CServerCaseWorker()
{
    Cancel();
}

bool CServerCaseWorker::Begin(TCase work, TTell tell, std::string& failure)
{
    std::lock_guard lock(m_mutex);
    if (m_phase != EPhase::kIdle || m_thread.joinable())
    {
        failure = "a case was begun on this server already";
        return false;
    }
    m_phase = EPhase::kStarting;
    try
    {
        m_thread = std::thread([this, work = std::move(work), tell = std::move(tell)]
                               { Run(work, tell); });
    }
    catch (const std::system_error& error)
    {
        m_phase = EPhase::kIdle;
        failure = error.what();
        return false;
    }
    return true;
}

void CServerCaseWorker::Run(const TCase& work, const TTell& tell)
{
    const auto cancelled = [this]
    {
        std::lock_guard lock(m_mutex);
        return m_cancelled;
    };
    try
    {
        int result = CServerCase::GoUp(m_starter, work, cancelled);
        // A case cancelled on its way up is not started: nobody would hear its end.
        if (cancelled())
            return;
        if (result == 0)
            result = CServerCase::Start(m_starter, work, this);
        if (result != 0)
        {
            const std::string failure = m_starter.GetErrorText(result);
            // The server's end is tidied up as after any case, so that it is free again.
            const int finished = m_starter.Finish();
            {
                std::lock_guard lock(m_mutex);
                m_outcome.started = false;
                m_outcome.failure = failure;
                m_outcome.finished = finished;
                if (finished < 0)
                    m_outcome.finishFailure = m_starter.GetErrorText(finished);
                m_phase = EPhase::kDone;
            }
            tell();
            return;
        }

        bool stop = false;
        {
            std::lock_guard lock(m_mutex);
            m_outcome.started = true;
            // The end may have been told already: a short run ends before this looks.
            if (m_phase == EPhase::kStarting)
                m_phase = EPhase::kRunning;
            stop = m_stopPending && m_phase == EPhase::kRunning;
        }
        // A stop asked for while the files went up: the request that went up with them asks
        // nothing, so the stop is written now that the solver runs.
        if (stop)
        {
            const int written = m_starter.WriteTaskFile(SolverStopRequest::kFileName,
                                                        SolverStopRequest::RemoteStop().Format());
            if (written != 0)
            {
                std::lock_guard lock(m_mutex);
                m_outcome.stopFailure = m_starter.GetErrorText(written);
            }
        }
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_phase == EPhase::kEnded || m_cancelled; });
            if (m_cancelled)
                return;
        }
        (void)CServerCase::Fetch(m_starter, work);
        if (cancelled())
            return;
        const int finished = m_starter.Finish();
        {
            std::lock_guard lock(m_mutex);
            m_outcome.finished = finished;
            if (finished < 0)
                m_outcome.finishFailure = m_starter.GetErrorText(finished);
            m_phase = EPhase::kDone;
        }
        tell();
    }
    catch (const std::exception& error)
    {
        // Nothing leaves the thread: the case fails with the reason.
        {
            std::lock_guard lock(m_mutex);
            if (m_cancelled)
                return;
            if (m_phase == EPhase::kStarting)
                m_outcome.failure = error.what();
            else
                m_outcome.finishFailure = error.what();
            m_outcome.finished = m_phase == EPhase::kStarting ? 0 : -1;
            m_phase = EPhase::kDone;
        }
        tell();
    }
}

void CServerCaseWorker::OnSolverEvent(int code)
{
    {
        std::lock_guard lock(m_mutex);
        m_outcome.endCode = code;
        if (m_phase == EPhase::kStarting || m_phase == EPhase::kRunning)
            m_phase = EPhase::kEnded;
    }
    m_changed.notify_all();
}

int CServerCaseWorker::RequestStop()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_phase == EPhase::kStarting)
        {
            m_stopPending = true;
            return 0;
        }
        if (m_phase != EPhase::kRunning)
            return 0;
    }
    return m_starter.WriteTaskFile(SolverStopRequest::kFileName,
                                   SolverStopRequest::RemoteStop().Format());
}

void CServerCaseWorker::Cancel()
{
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_changed.notify_all();
    if (!m_thread.joinable())
        return;
    // Told from its own thread, the worker cannot wait for itself: it ends on its own.
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

bool CServerCaseWorker::IsDone() const
{
    std::lock_guard lock(m_mutex);
    return m_phase == EPhase::kIdle || m_phase == EPhase::kDone;
}

CServerCaseWorker::TOutcome CServerCaseWorker::GetOutcome() const
{
    std::lock_guard lock(m_mutex);
    return m_outcome;
}
