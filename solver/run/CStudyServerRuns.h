// CStudyServerRuns: the cases of a design study on solver servers (secure-shell servers,
// cluster nodes, this computer's slots). The study takes idle servers, each under a slot
// number of its own; a case's input set and objective request go up into its server's task
// folder and the case runs there while the next cases start on the other servers. At the end
// of a case its console output, residual records, results and objective answer come back: the
// results to where the project's settings put them, the answer into the run folder and the
// residual records into the project's monitor data, as a local run leaves them; then the
// study hears the end.
#pragma once

#include "solver/run/CSolverEventsHandler.h"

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
    /// Gives up the servers still held: their ends are told to no one.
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
    /// picture and the objective request go up with the run list naming the server's paths.
    /// 1 when it started; else 0 (the log says why).
    int Start(CSorvikDoc& document, std::uint64_t slot);
    /// The stop request into the task folder of every running case. 1 when every request was
    /// written (or nothing runs), else 0 (the log says which were not).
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
        // The sink goes after the starter: no end is told to a sink that is gone.
        std::unique_ptr<CSolverEventsHandler> sink;
        std::unique_ptr<ISolverStarter> starter;
    };

    TSlotRun* Find(std::uint64_t slot) const;
    /// The end of a case, on the user-interface thread: the files come back, the server is
    /// given back and the host hears the end.
    void OnEnded(std::uint64_t slot);

    ISolverRunHost& m_host;
    CSolverRun& m_run;
    std::vector<std::unique_ptr<TSlotRun>> m_runs;
    std::uint64_t m_lastSlot = 0;
    /// Lent to what the starters hand to the user-interface thread: gone with this object.
    std::shared_ptr<CStudyServerRuns*> m_self;
};
