// CNetworkSolverRun: the cases of a network batch, beside the local run of CSolverRun. The
// starters lent to the running cases are kept here; each case takes the server-case step
// (CServerCase) on the user-interface thread, so that the batch hears at once whether a case
// started: its input goes up into its server's task folder, its end comes back to the
// user-interface thread, and its results, console output and monitor file come back beside its
// project.
#pragma once

#include "solver/run/CServerCase.h"
#include "solver/run/CSolverEventsHandler.h"
#include "solver/run/CSolverRun.h"

#include "platform/CString.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBatchList;
class CSorvikDoc;
class ISolverRunHost;
class ISolverStarter;
struct BatchItem;

class CNetworkSolverRun
{
public:
    CNetworkSolverRun(ISolverRunHost& host, CSolverRun& run, CBatchList& list);
    /// Gives up the starters still lent: their ends are told to no one.
    ~CNetworkSolverRun();
    CNetworkSolverRun(const CNetworkSolverRun&) = delete;
    CNetworkSolverRun& operator=(const CNetworkSolverRun&) = delete;

    /// Lends `starter` to the case until it is given back.
    void Lend(BatchItem& item, std::unique_ptr<ISolverStarter> starter);
    /// Gives back the starter lent to a case: Finish, then released; the case holds none any
    /// more. Finish's result (negative on failure; 0 when the case held none).
    int GiveBack(BatchItem& item, std::string* reason = nullptr);

    /// The local folder of a network case's files on their way to and from its server;
    /// `emptied` clears what an earlier case left there.
    CString GetCaseFolder(const CString& serverName, bool emptied) const;
    /// Starts the run of the case `caseIndex` of the document: its input set, report and
    /// picture are prepared in the case's local folder and go up into the server's task folder
    /// with the run list naming the server's paths, and the starter starts the solver. 1 when
    /// it started; else 0 with the reason in the case's message (or the user told).
    int Start(CSorvikDoc& document, BatchItem& item, int caseIndex);
    /// Opens the project of a case and makes it the current one; null when it could not be
    /// opened.
    using TOpenProject = std::function<CSorvikDoc*(const BatchItem& item)>;
    /// The end of a case: its project opened by `openProject` once the case's exchange files
    /// are chosen, its results come back beside the project, its convergence history into the
    /// project, its status from its own console output; its starter is given back.
    TSolverRunEnd End(BatchItem& item, const TOpenProject& openProject);
    /// The stop request: "TF" into the task folder of every running case. 1 when every request
    /// was written, else 0 (the user told).
    int RequestStop();

private:
    /// A starter told the end of its run (on the user-interface thread): the end goes to the
    /// host with the index the case has now.
    void OnStarterEnded(const ISolverStarter* starter, int caseIndex, int code);
    /// Releases the starter and its sink.
    void Release(const ISolverStarter* starter);

    /// A starter lent to a case, with the sink it tells (the starter goes first, so that no
    /// end is told to a sink that is gone) and what its case does on the server.
    struct TLentRun
    {
        std::unique_ptr<CSolverEventsHandler> sink;
        std::unique_ptr<ISolverStarter> starter;
        CServerCase::TWork work;
    };

    ISolverRunHost& m_host;
    CSolverRun& m_run;
    CBatchList& m_list;
    /// The starters lent to the running cases, with their sinks.
    std::vector<TLentRun> m_runs;
    /// Lent to what the starters hand to the user-interface thread: gone with this object.
    std::shared_ptr<CNetworkSolverRun*> m_self;
};
