// The road of the cases of a network batch: start on a lent starter, the end brought to the
// user-interface thread, the results fetched back beside the project.
#include "solver/run/CNetworkSolverRun.h"

#include "solver/run/CServerCase.h"
#include "solver/run/ISolverRunHost.h"
#include "solver/run/ISolverStarter.h"
#include "solver/run/SolverRunFiles.h"
#include "solver/run/SolverStatusLine.h"
#include "solver/run/SolverStopRequest.h"

#include "solver/run/CBatchList.h"

#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/TRegistry.h"
#include "platform/window/IWindowHost.h"

#include <algorithm>
#include <filesystem>

namespace
{
constexpr UINT kUnableToRunId = 536;
constexpr const char* kUnableToRun = "Unable to run Solver.";
} // namespace

CNetworkSolverRun::CNetworkSolverRun(ISolverRunHost& host, CSolverRun& run, CBatchList& list)
    : m_host(host), m_run(run), m_list(list), m_self(std::make_shared<CNetworkSolverRun*>(this))
{
}

CNetworkSolverRun::~CNetworkSolverRun()
{
    m_self.reset();
}

void CNetworkSolverRun::Lend(BatchItem& item, std::unique_ptr<ISolverStarter> starter)
{
    TLentRun run;
    run.starter = std::move(starter);
    item.starter = run.starter.get();
    m_runs.push_back(std::move(run));
}

int CNetworkSolverRun::GiveBack(BatchItem& item, std::string* reason)
{
    if (!item.starter)
        return 0;
    ISolverStarter* starter = item.starter;
    const int result = starter->Finish();
    if (result < 0 && reason)
        *reason = starter->GetErrorText(result);
    item.starter = nullptr;
    Release(starter);
    return result;
}

void CNetworkSolverRun::Release(const ISolverStarter* starter)
{
    std::erase_if(m_runs, [starter](const TLentRun& run) { return run.starter.get() == starter; });
}

CString CNetworkSolverRun::GetCaseFolder(const CString& serverName, bool emptied) const
{
    return CServerCase::MakeFolder(m_host.GetRunFolder(), "remote", serverName, emptied);
}

int CNetworkSolverRun::Start(CSorvikDoc& document, BatchItem& item, int caseIndex)
{
    const CString folder = GetCaseFolder(item.serverName, true);
    TSolverRunFiles local;
    if (!m_run.PrepareRemote(document, folder, local))
        return 0;
    ISolverStarter& starter = *item.starter;
    const auto fail = [&item](const std::string& reason)
    {
        item.message = FormatString("[%s]%s", "Start", reason.c_str());
        return 0;
    };
    TLentRun* run = nullptr;
    for (TLentRun& candidate : m_runs)
        if (candidate.starter.get() == &starter)
            run = &candidate;
    if (!run)
        return fail("the server's starter was given back");
    std::string failure;
    if (!CServerCase::Describe(starter, local, folder, document.GetSolverSettings(), false,
                               run->work, failure))
        return fail(failure);
    // The case goes up and starts here: the batch hears at once whether it runs.
    int result = CServerCase::GoUp(starter, run->work);
    if (result != 0)
        return fail(starter.GetErrorText(result));

    const std::weak_ptr<CNetworkSolverRun*> self = m_self;
    run->sink = std::make_unique<CSolverEventsHandler>(
        &starter, caseIndex,
        [self](const ISolverStarter* ended, int index, int code)
        {
            // Told on the starter's thread: the end is handled on the user-interface thread.
            TRegistry<IWindowHost>::Get().CallAfter(
                [self, ended, index, code]
                {
                    if (const std::shared_ptr<CNetworkSolverRun*> live = self.lock())
                        (*live)->OnStarterEnded(ended, index, code);
                });
        });
    result = CServerCase::Start(starter, run->work, run->sink.get());
    if (result != 0)
    {
        run->sink.reset();
        return fail(starter.GetErrorText(result));
    }
    // The residuals of a remote run are read only at its end: no monitor window follows it.
    m_host.SetRunDocument(&document);
    m_host.ShowRunUnfollowed();
    return 1;
}

void CNetworkSolverRun::OnStarterEnded(const ISolverStarter* starter, int caseIndex, int code)
{
    // The case is found by its starter: its index may have changed since the start.
    const BatchItem* started = m_list.GetItem(caseIndex);
    int index = started && started->starter == starter ? caseIndex : -1;
    for (int i = 0; i < m_list.GetCount() && index < 0; ++i)
        if (m_list.GetItem(i)->starter == starter)
            index = i;
    if (index < 0)
    {
        // No case holds the starter any more: it is given back all the same.
        Release(starter);
        return;
    }
    m_host.OnRunEnded(index, code);
}

TSolverRunEnd CNetworkSolverRun::End(BatchItem& item, const TOpenProject& openProject)
{
    ISolverStarter* starter = item.starter;
    const CString folder = GetCaseFolder(item.serverName, false);
    // The case's own console output and monitor file, fetched from its task folder: several
    // cases end into the one application.
    m_run.UseExchangeFiles(folder, CServerCase::kOutput);
    const CString& outputPath = m_run.GetOutputPath();
    std::error_code error;
    std::filesystem::remove(outputPath.GetString(), error);
    std::filesystem::remove(m_run.GetMonitorPath().GetString(), error);
    CSorvikDoc* document = openProject(item);
    const CSolverSettings* settings = document ? document->GetSolverSettings() : nullptr;
    // What comes back is what the start described: the console output, the monitor file and
    // the results the project's settings write.
    const TLentRun* run = nullptr;
    for (const TLentRun& candidate : m_runs)
        if (starter && candidate.starter.get() == starter)
            run = &candidate;
    const int fetched = starter && run ? CServerCase::Fetch(*starter, run->work) : -1;
    // Without its output the case's status is why the output did not come.
    TSolverRunEnd end;
    if (!CServerCase::IsFile(outputPath))
        end.statusLine = starter ? CString(starter->GetErrorText(fetched).c_str())
                                 : CString("no starter holds the case");

    if (document)
    {
        m_host.SetRunDocument(document);
        // The results come back beside the project; one that did not come is passed over.
        if (settings)
            CServerCase::PlaceResults(folder, *settings);
        // The convergence history of the run goes into the project.
        if (CServerCase::ReadMonitor(m_run, *document))
            document->SetModifiedFlag(TRUE);
        // The run copy saved beside the project at the start, when there is one.
        if (m_host.KeepsRunCopy())
        {
            const CString copyPath = MakeSolverCopyPath(item.projectPath);
            if (CServerCase::IsFile(copyPath))
            {
                StampSolverCopy(*document, copyPath);
                m_run.StoreRunCopy(*document);
            }
        }
    }

    if (end.statusLine.IsEmpty())
    {
        std::string line;
        (void)ReadSolverStatusLine(outputPath.str(), line);
        end.statusLine = line.c_str();
    }
    end.converged = m_run.IsConvergedStatus(end.statusLine);
    // A server that cannot confirm the end of the run fails the case, whatever its output
    // says: the run may not be over there. The starter is let go all the same.
    std::string reason;
    if (GiveBack(item, &reason) < 0)
    {
        end.converged = false;
        end.statusLine = FormatString("[%s]%s", "Finish", reason.c_str());
    }

    if (CSorvikDoc* current = m_host.GetCurrentDocument())
    {
        current->GetRunState().RestoreRunButtonImage(CDocRunState::kRunSlot);
        current->GetRunState().RestoreRunButtonImage(CDocRunState::kTEquationSlot);
    }
    if (CServerCase::IsFile(outputPath))
        m_host.UpdateSupportPackage(outputPath, false);
    m_run.ResetTemperature();
    return end;
}

int CNetworkSolverRun::RequestStop()
{
    int result = 1;
    for (int i = 0; i < m_list.GetCount(); ++i)
    {
        BatchItem& item = *m_list.GetItem(i);
        if (item.state != BatchItem::kRunning)
            continue;
        const int written =
            item.starter ? item.starter->WriteTaskFile(SolverStopRequest::kFileName,
                                                       SolverStopRequest::RemoteStop().Format())
                         : -1;
        if (written == 0)
            continue;
        m_host.AppendLog(FormatString("The stop request of %s on %s was not written: %s",
                                      item.projectPath.GetString(), item.serverName.GetString(),
                                      item.starter ? item.starter->GetErrorText(written).c_str()
                                                   : "no starter holds it"));
        (void)m_host.ShowMessage(LoadResStringOr(kUnableToRunId, kUnableToRun),
                                 MB_OK | MB_ICONERROR);
        result = 0;
    }
    return result;
}
