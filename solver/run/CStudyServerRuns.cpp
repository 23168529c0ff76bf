// The cases of a design study on solver servers.
#include "solver/run/CStudyServerRuns.h"

#include "solver/run/CServerCase.h"
#include "solver/run/CSolverRun.h"
#include "solver/run/ISolverRunHost.h"
#include "solver/run/ISolverStarter.h"
#include "solver/run/SolverRunFiles.h"
#include "solver/run/SolverServers.h"
#include "solver/run/SolverStatusLine.h"

#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/IWindowHost.h"

#include <algorithm>
#include <filesystem>

namespace
{
namespace fs = std::filesystem;
} // namespace

// Runs the cases of a study side by side, with one TSlotRun for each server held. Assign puts idle
// servers into m_runs, Start writes a case's files and hands the rest to a worker, and the
// worker's call comes back through the window host to OnWorkerDone, which fails the case or goes
// on to OnEnded. Both ways give the server back before the host is told. Those calls hold m_self
// weakly, so one that arrives after this object is gone does nothing.
CStudyServerRuns::CStudyServerRuns(ISolverRunHost& host, CSolverRun& run)
    : m_host(host), m_run(run), m_self(std::make_shared<CStudyServerRuns*>(this))
{
}

CStudyServerRuns::~CStudyServerRuns()
{
    // Goes first, so that a call from a worker being cancelled below no longer finds this object.
    m_self.reset();
    for (const auto& run : m_runs)
        StopWorker(*run);
}

void CStudyServerRuns::StopWorker(TSlotRun& run)
{
    if (run.worker)
        run.worker->Cancel();
}

CStudyServerRuns::TSlotRun* CStudyServerRuns::Find(std::uint64_t slot) const
{
    for (const auto& run : m_runs)
        if (run->slot == slot)
            return run.get();
    return nullptr;
}

bool CStudyServerRuns::Holds(std::uint64_t slot) const
{
    // Slot 0 stands for no server: Assign counts up before it gives a number out, so the first is
    // 1.
    return slot != 0 && Find(slot) != nullptr;
}

int CStudyServerRuns::GetRunningCount() const
{
    // Servers that are held but have no case under way do not count.
    return static_cast<int>(
        std::count_if(m_runs.begin(), m_runs.end(), [](const auto& run) { return run->started; }));
}

int CStudyServerRuns::Assign(const std::vector<CString>& names, int wanted,
                             std::vector<TTaken>& taken)
{
    taken.clear();
    std::vector<CString> free;
    // A held server may still look idle while its case has not started, so the names in m_runs are
    // sorted out before the search.
    for (const CString& name : names)
        if (std::none_of(m_runs.begin(), m_runs.end(),
                         [&name](const auto& run) { return run->name == name; }))
            free.push_back(name);
    int count = std::max(0, wanted);
    std::vector<std::unique_ptr<ISolverStarter>> starters;
    std::vector<CString> serverNames;
    (void)AssignIdleServers(free, count, starters, serverNames);
    for (std::size_t i = 0; i < starters.size(); ++i)
    {
        auto run = std::make_unique<TSlotRun>();
        // Numbers are not used again. A late call for a released slot finds nothing, even when the
        // same server has been taken anew under another number.
        run->slot = ++m_lastSlot;
        run->name = serverNames[i];
        run->starter = std::move(starters[i]);
        taken.emplace_back(run->slot, run->name);
        m_runs.push_back(std::move(run));
    }
    return static_cast<int>(taken.size());
}

void CStudyServerRuns::Release(std::uint64_t slot)
{
    TSlotRun* run = Find(slot);
    if (!run)
        return;
    // The worker uses the starter and must have stopped before the erase below destroys both. It
    // stays in place until then, so the next test can still tell whether there was one.
    StopWorker(*run);
    // A worker that ran tidied the server's end up itself.
    if (run->starter && !run->worker)
    {
        // Reached for a server that was taken but got no case, or whose worker could not begin.
        const int finished = run->starter->Finish();
        if (finished < 0)
            m_host.AppendLog(FormatString("The end of the run on %s was not tidied up: %s",
                                          run->name.GetString(),
                                          run->starter->GetErrorText(finished).c_str()));
    }
    // This destroys the TSlotRun, so pointers and references to it end here; callers copy what
    // they need beforehand.
    std::erase_if(m_runs, [slot](const auto& held) { return held->slot == slot; });
}

CString CStudyServerRuns::GetCaseFolder(const CString& serverName, bool emptied) const
{
    return CServerCase::MakeFolder(m_host.GetRunFolder(), "study", serverName, emptied);
}

int CStudyServerRuns::Start(CSorvikDoc& document, std::uint64_t slot)
{
    TSlotRun* run = Find(slot);
    if (!run || !run->starter || run->started)
    {
        m_host.AppendLog(FormatString("No server is held for the study's case (slot %llu).",
                                      static_cast<unsigned long long>(slot)));
        return 0;
    }
    // A failure in Start leaves the server held; giving it back is up to the caller, through
    // Release.
    const auto fail = [this, run](const std::string& reason)
    {
        m_host.AppendLog(FormatString("The study's case could not start on %s: %s",
                                      run->name.GetString(), reason.c_str()));
        return 0;
    };
    // The folder is asked for emptied only here; OnEnded asks for the same one as it is, with the
    // files that came back.
    const CString folder = GetCaseFolder(run->name, true);
    TSolverRunFiles local;
    if (!m_run.PrepareRemote(document, folder, local))
        return 0;
    if (!m_host.WriteStudyRequest(document, local.objective))
        return fail(local.objective.str() + ": the objective request was not written");

    ISolverStarter& starter = *run->starter;
    CServerCase::TWork work;
    std::string described;
    if (!CServerCase::Describe(starter, local, folder, document.GetSolverSettings(), true, work,
                               described))
        return fail(described);

    // The transfers and the start go on while this thread goes back to the study: the other
    // servers' cases start meanwhile. What the worker finds is handled here, later.
    const std::weak_ptr<CStudyServerRuns*> self = m_self;
    // Only the slot number and the weak pointer are captured, since the run or this whole object
    // may be gone when the call arrives.
    auto tell = [self, slot]
    {
        TRegistry<IWindowHost>::Get().CallAfter(
            [self, slot]
            {
                if (const std::shared_ptr<CStudyServerRuns*> live = self.lock())
                    (*live)->OnWorkerDone(slot);
            });
    };
    run->worker = std::make_unique<CServerCaseWorker>(starter);
    std::string failure;
    if (!run->worker->Begin(std::move(work), std::move(tell), failure))
    {
        // Without a worker, Release takes it on itself to call Finish for this server.
        run->worker.reset();
        return fail(failure);
    }
    run->started = true;
    run->document = &document;
    m_host.SetRunDocument(&document);
    return 1;
}

void CStudyServerRuns::OnWorkerDone(std::uint64_t slot)
{
    TSlotRun* run = Find(slot);
    // The slot may have been released between the worker's call and its arrival here.
    if (!run || !run->started || !run->worker || !run->worker->IsDone())
        return;
    // A copy, as Release destroys the worker that holds the outcome.
    const CServerCaseWorker::TOutcome outcome = run->worker->GetOutcome();
    if (!outcome.finishFailure.empty())
        m_host.AppendLog(FormatString("The end of the run on %s was not tidied up: %s",
                                      run->name.GetString(), outcome.finishFailure.c_str()));
    if (!outcome.stopFailure.empty())
        m_host.AppendLog(FormatString("The stop request of the study's case on %s was not "
                                      "written: %s",
                                      run->name.GetString(), outcome.stopFailure.c_str()));
    if (outcome.started)
    {
        OnEnded(*run);
        return;
    }
    m_host.AppendLog(FormatString("The study's case could not start on %s: %s",
                                  run->name.GetString(), outcome.failure.c_str()));
    // Released first, so that the host can take this server again from within the call. Only the
    // slot number is used after this, as run no longer exists.
    Release(slot);
    m_host.OnStudyServerCaseFailed(slot);
}

void CStudyServerRuns::OnEnded(TSlotRun& run)
{
    // Copied now because run is gone after Release, while the host still needs the number.
    const std::uint64_t slot = run.slot;
    const CString folder = GetCaseFolder(run.name, false);
    CSorvikDoc* document = run.document;
    const CSolverSettings* settings = document ? document->GetSolverSettings() : nullptr;

    // The answer lies in the run folder as a local run leaves it; a missing answer leaves none
    // there, not an earlier case's.
    std::error_code error;
    const CString answer = m_host.GetRunFolder() + CServerCase::kObjective;
    fs::remove(answer.str(), error);
    if (CServerCase::IsFile(folder + CServerCase::kObjective))
        (void)CServerCase::CopyOver(folder + CServerCase::kObjective, answer);
    if (settings)
        CServerCase::PlaceResults(folder, *settings);
    // The residual records of the run go into the project's monitor data: the study tests
    // an unconverged case on its final residual.
    m_run.UseExchangeFiles(folder, CServerCase::kOutput);
    if (document)
    {
        // Cases run side by side and each Start sets its own document at the host, so this case's
        // document is set again before its records are read.
        m_host.SetRunDocument(document);
        (void)CServerCase::ReadMonitor(m_run, *document);
    }
    std::string line;
    (void)ReadSolverStatusLine((folder + CServerCase::kOutput).str(), line);
    // Convergence is judged by the status line of the output that came back, not by an end code.
    const bool converged = m_run.IsConvergedStatus(line.c_str());
    if (!CServerCase::IsFile(folder + CServerCase::kOutput))
        m_host.AppendLog(FormatString("The output of the study's case on %s did not come back.",
                                      run.name.GetString()));
    // The last use of run was above. The host is told at the very end, when the results are in
    // place and the server is free for the next case.
    Release(slot);
    m_run.ResetTemperature();
    m_host.OnStudyServerCaseEnded(converged, slot);
}

int CStudyServerRuns::RequestStop()
{
    int result = 1;
    for (const auto& run : m_runs)
    {
        // Servers that are held without a running case have nothing to stop.
        if (!run->started || !run->worker)
            continue;
        const int written = run->worker->RequestStop();
        if (written == 0)
            continue;
        m_host.AppendLog(FormatString("The stop request of the study's case on %s was not "
                                      "written: %s",
                                      run->name.GetString(),
                                      run->starter->GetErrorText(written).c_str()));
        // One failure does not end the loop: with three cases running and the second request
        // failing, the third is still asked and the result is 0.
        result = 0;
    }
    return result;
}
