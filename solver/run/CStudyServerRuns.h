// CStudyServerRuns: the cases of a design study on solver servers (secure-shell servers,
// cluster nodes, this computer's slots). The study takes idle servers, each under a slot
// number of its own; a case's input set and objective request are written here, then go up
// into its server's task folder and the case runs there, each case's transfers on a worker of
// its own, so that the cases on several servers go up and start side by side. At the end of a
// case its console output, residual records, results and objective answer come back: the
// results to where the project's settings put them, the answer into the run folder and the
// residual records into the project's monitor data, as a local run leaves them; then the
// study hears the end. What the workers find is handled on the user-interface thread.
#pragma once

#include "solver/run/CServerCaseWorker.h"

#include "platform/CString.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CSolverRun;
class CSorvikDoc;
class ISolverRunHost;
class ISolverStarter;

class CStudyServerRuns
{
public:
    CStudyServerRuns(ISolverRunHost& host, CSolverRun& run);
    /// Gives up the servers still held: their workers are stopped and waited for, their ends
    /// are told to no one.
    ~CStudyServerRuns();
    CStudyServerRuns(const CStudyServerRuns&) = delete;
    CStudyServerRuns& operator=(const CStudyServerRuns&) = delete;

    /// A server taken: its slot number and its name.
    using TTaken = std::pair<std::uint64_t, CString>;
    /// Takes up to `wanted` idle servers of `names` in their order, but none held already;
    /// `taken` holds them. Returns how many were taken.
    int Assign(const std::vector<CString>& names, int wanted, std::vector<TTaken>& taken);
    /// Gives back a server whose case did not start (or has ended).
    void Release(std::uint64_t slot);
    /// Whether the slot names a server held now.
    bool Holds(std::uint64_t slot) const;
    /// How many cases run now.
    int GetRunningCount() const;

    /// Starts the document's case on the server of `slot`: the input set, the report, the
    /// picture and the objective request are written, and the case's worker takes them up
    /// with the run list naming the server's paths and starts the solver. 1 when the case is
    /// on its way (it counts as running from now); else 0 (the log says why). A case that
    /// then fails to go up or start is logged and its server given back, and the host hears
    /// it as a failed start.
    int Start(CSorvikDoc& document, std::uint64_t slot);
    /// The stop request into the task folder of every running case (a case still going up
    /// gets it as soon as its solver has started). 1 when every request was written (or
    /// nothing runs), else 0 (the log says which were not).
    int RequestStop();

    /// The local folder of a case's files on their way to and from its server.
    CString GetCaseFolder(const CString& serverName, bool emptied) const;

private:
    struct TSlotRun
    {
        std::uint64_t slot = 0;
        CString name;
        CSorvikDoc* document = nullptr;
        bool started = false;
        // The worker goes after the starter: no end is told to a worker that is gone. It is
        // cancelled and joined before either goes, as it uses the starter.
        std::unique_ptr<CServerCaseWorker> worker;
        std::unique_ptr<ISolverStarter> starter;
    };

    TSlotRun* Find(std::uint64_t slot) const;
    /// Stops and waits for the worker of a run; its outcome stays readable.
    static void StopWorker(TSlotRun& run);
    /// A worker is done, on the user-interface thread: a case whose files came back ends, a
    /// case that did not start fails.
    void OnWorkerDone(std::uint64_t slot);
    /// The end of a case: its files are back; they go where a local run leaves them, the
    /// server is given back and the host hears the end.
    void OnEnded(TSlotRun& run);

    ISolverRunHost& m_host;
    CSolverRun& m_run;
    std::vector<std::unique_ptr<TSlotRun>> m_runs;
    std::uint64_t m_lastSlot = 0;
    /// Lent to what the starters hand to the user-interface thread: gone with this object.
    std::shared_ptr<CStudyServerRuns*> m_self;
};
