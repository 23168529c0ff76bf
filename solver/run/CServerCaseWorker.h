// CServerCaseWorker: one case's traffic with its solver server (the steps of CServerCase), on
// a thread of its own. The earlier case's results go from the task folder, the case's files go
// up, the solver starts; at the end of the run the results come back into the case's local folder
// and the server's end of the run is tidied up (Finish). Cases on several servers thus go up, start
// and come back side by side, and the thread that began them never waits on a connection.
#pragma once

#include "solver/run/CServerCase.h"
#include "solver/run/ISolverStarter.h"

#include "platform/CString.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CServerCaseWorker : private ISolverEvents
{
public:
    /// What one case does on its server.
    using TCase = CServerCase::TWork;

    /// What came of the case, once the worker has told its end.
    struct TOutcome
    {
        /// False when the case did not start: `failure` says why, in the starter's words.
        bool started = false;
        std::string failure;
        /// The value the starter told at the end of the run.
        int endCode = 0;
        /// Finish's result (negative on failure, `finishFailure` why).
        int finished = 0;
        std::string finishFailure;
        /// A stop asked for while the case was going up, which could not be written after.
        std::string stopFailure;
    };

    /// Told once on the worker's thread: the case did not start, or its results are back and
    /// the server's end tidied up. The outcome is read after it.
    using TTell = std::function<void()>;

    explicit CServerCaseWorker(ISolverStarter& starter);
    /// Cancels and joins: a transfer going on is let finish, nothing more is started or
    /// fetched, nothing is told.
    ~CServerCaseWorker() override;
    CServerCaseWorker(const CServerCaseWorker&) = delete;
    CServerCaseWorker& operator=(const CServerCaseWorker&) = delete;

    /// Begins the case on the worker's thread; false (nothing begun, `failure` set) when a
    /// case was begun already or no thread could be made.
    bool Begin(TCase work, TTell tell, std::string& failure);
    /// The stop request into the task folder: written now while the solver runs; while the
    /// case is still going up it is written as soon as the solver has started; nothing once
    /// the run has ended. 0, or the starter's failure code.
    int RequestStop();
    /// Stops the worker at its next step and waits for its thread.
    void Cancel();
    /// True once the end was told (or nothing was begun).
    bool IsDone() const;
    TOutcome GetOutcome() const;

private:
    enum class EPhase
    {
        kIdle,
        kStarting,
        kRunning,
        kEnded,
        kDone
    };

    void OnSolverEvent(int code) override;
    void Run(const TCase& work, const TTell& tell);

    ISolverStarter& m_starter;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    EPhase m_phase = EPhase::kIdle;
    bool m_stopPending = false;
    bool m_cancelled = false;
    TOutcome m_outcome;
    std::thread m_thread;
};
