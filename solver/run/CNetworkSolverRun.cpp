// The road of the cases of a network batch: start on a lent starter, the end brought to the
// user-interface thread, the results fetched back beside the project.
#include "solver/run/CNetworkSolverRun.h"

#include "solver/run/ISolverRunHost.h"
#include "solver/run/ISolverStarter.h"
#include "solver/run/SolverRunFiles.h"
#include "solver/run/SolverStatusLine.h"
#include "solver/run/SolverStopRequest.h"

#include "solver/CBatchList.h"
#include "solver/CMonitorData.h"

#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "platform/CFileReplacement.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/TRegistry.h"
#include "platform/window/IWindowHost.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace
{
constexpr UINT kUnableToRunId = 536;
constexpr const char* kUnableToRun = "Unable to run Solver.";
/// The names the starter is given: the solver program, the run list and the console output.
constexpr const char* kRemoteSolver = "solver.exe";
constexpr const char* kRemoteRunList = "batch.dat";
constexpr const char* kRemoteOutput = "output.dat";
constexpr const char* kRemoteMonitor = "residuals.dat";
/// The request that stops a remote run after its iteration: no temperature flag, which is a
/// local solver's.
/// The request that asks nothing: it replaces a request an earlier run left in the folder.
constexpr const char* kNoRequest = "FF";
/// The results of a remote run in its task folder.
constexpr const char* kRemoteField = "task.fld";
constexpr const char* kRemotePlot = "task.plt";
constexpr const char* kRemoteListing = "task.lst";

/// Copies `source` over `target` through a new file beside it, so that the target is either
/// the old file or the whole copy.
bool CopyOver(const std::filesystem::path& source, const std::filesystem::path& target)
{
    std::filesystem::path part = target;
    part += ".part";
    std::error_code error;
    std::filesystem::copy_file(source, part, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (!error)
        std::filesystem::rename(part, target, error);
    if (!error)
        return true;
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    return false;
}

bool IsFile(const CString& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path.GetString(), error);
}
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
    TRemoteRun run;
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
    std::erase_if(m_runs,
                  [starter](const TRemoteRun& run) { return run.starter.get() == starter; });
}

CString CNetworkSolverRun::GetCaseFolder(const CString& serverName, bool emptied) const
{
    std::string name = serverName.str();
    std::replace_if(
        name.begin(), name.end(),
        [](unsigned char c) { return !std::isalnum(c) && c != '-' && c != '.'; }, '_');
    const std::filesystem::path folder =
        std::filesystem::path(m_host.GetRunFolder().str()) / "remote" / name;
    std::error_code error;
    if (emptied)
        std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    return CString((folder.string() + "/").c_str());
}

int CNetworkSolverRun::Start(CSorvikDoc& document, BatchItem& item, int caseIndex)
{
    TSolverRunFiles local;
    if (!m_run.PrepareRemote(document, GetCaseFolder(item.serverName, true), local))
        return 0;
    ISolverStarter& starter = *item.starter;
    const auto fail = [&item](const std::string& reason)
    {
        item.message = FormatString("[%s]%s", "Start", reason.c_str());
        return 0;
    };

    // The run list names the files as the server sees them; the results keep their task-folder
    // names until they come back.
    const CString task = starter.GetTaskFolder() + "/";
    TSolverRunFiles server = MakeSolverRunFiles(task);
    server.restart = task + kRemoteField;
    server.field = task + kRemoteField;
    server.listing = task + kRemoteListing;
    server.plot = task + kRemotePlot;
    {
        CFileReplacement runList(local.runList.str());
        if (!runList.IsOpen() || !runList.Write(FormatSolverRunList(server)) || !runList.Commit())
            return fail(runList.GetTarget() + ": " + runList.GetCause());
        CFileReplacement stop(local.stop.str());
        if (!stop.IsOpen() || !stop.Write(kNoRequest) || !stop.Commit())
            return fail(stop.GetTarget() + ": " + stop.GetCause());
    }
    // What the case's folder holds goes up: the sub-model files and the restart field only
    // when they were written.
    std::vector<CString> up;
    for (const CString* path : {&local.grid, &local.task, &local.elements, &local.model,
                                &local.stub, &local.block, &local.report, &local.picture,
                                &local.runList, &local.stop})
    {
        if (IsFile(*path))
            up.push_back(*path);
    }
    const CString field = GetCaseFolder(item.serverName, false) + kRemoteField;
    if (IsFile(field))
        up.push_back(field);
    // The task folder may still hold an earlier case's results: they go first, so that a run
    // ending before it writes its own brings nothing back.
    int result = starter.RemoveTaskFiles(
        {kRemoteOutput, kRemoteMonitor, kRemoteField, kRemotePlot, kRemoteListing});
    if (result == 0)
        result = starter.PutFiles(up);
    if (result != 0)
        return fail(starter.GetErrorText(result));

    TRemoteRun* run = nullptr;
    for (TRemoteRun& candidate : m_runs)
        if (candidate.starter.get() == &starter)
            run = &candidate;
    if (!run)
        return fail("the server's starter was given back");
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
    result = starter.Start(kRemoteSolver, kRemoteRunList, kRemoteOutput, 1, run->sink.get());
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
    m_run.UseExchangeFiles(folder, kRemoteOutput);
    const CString& outputPath = m_run.GetOutputPath();
    std::error_code error;
    std::filesystem::remove(outputPath.GetString(), error);
    std::filesystem::remove(m_run.GetMonitorPath().GetString(), error);
    // What comes back: the console output and the monitor file, and the results the
    // project's settings write. All in one transfer; when that fails (a result the run did
    // not write), one by one, so that each file that is there still comes.
    CSorvikDoc* document = openProject(item);
    const CSolverSettings* settings = document ? document->GetSolverSettings() : nullptr;
    struct TResult
    {
        const char* name;
        CString target;
    };
    std::vector<TResult> results;
    if (settings)
    {
        CString field, plot, listing;
        settings->GetFieldFilePath(field);
        settings->GetPlotFilePath(plot);
        settings->GetListingFilePath(listing);
        if (settings->bSaveRestart)
            results.push_back({kRemoteField, field});
        if (settings->bSavePlot)
            results.push_back({kRemotePlot, plot});
        if (settings->bSaveListing)
            results.push_back({kRemoteListing, listing});
    }
    std::vector<CString> names = {kRemoteOutput, kRemoteMonitor};
    for (const TResult& result : results)
    {
        std::filesystem::remove((folder + result.name).GetString(), error);
        names.push_back(result.name);
    }
    int fetched = starter ? starter->GetFiles(names, folder) : -1;
    if (fetched != 0 && starter)
    {
        for (const CString& name : names)
        {
            const int one = starter->GetFiles({name}, folder);
            if (name == kRemoteOutput)
                fetched = one;
        }
    }
    // Without its output the case's status is why the output did not come.
    TSolverRunEnd end;
    if (!IsFile(outputPath))
        end.statusLine = starter ? CString(starter->GetErrorText(fetched).c_str())
                                 : CString("no starter holds the case");

    if (document)
    {
        m_host.SetRunDocument(document);
        // The results come back beside the project; one that did not come is passed over.
        for (const TResult& result : results)
        {
            if (!result.target.IsEmpty() && IsFile(folder + result.name))
                (void)CopyOver((folder + result.name).GetString(), result.target.GetString());
        }
        // The convergence history of the run goes into the project.
        if (auto* monitor = dynamic_cast<CMonitorData*>(document->GetMonitorData()))
        {
            monitor->BeginRun(*document);
            m_run.ReadMonitorFile();
            monitor->EndRun();
            document->SetModifiedFlag(TRUE);
        }
        // The run copy saved beside the project at the start, when there is one.
        if (m_host.KeepsRunCopy())
        {
            const CString copyPath = MakeSolverCopyPath(item.projectPath);
            if (IsFile(copyPath))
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
        current->RestoreRunButtonImage(CSorvikDoc::kRunSlot);
        current->RestoreRunButtonImage(CSorvikDoc::kTEquationSlot);
    }
    if (IsFile(outputPath))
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
        m_host.AppendLog(FormatString(
            "The stop request of %s on %s was not written: %s", item.projectPath.GetString(),
            item.serverName.GetString(),
            item.starter ? item.starter->GetErrorText(written).c_str() : "no starter holds it"));
        (void)m_host.ShowMessage(LoadResStringOr(kUnableToRunId, kUnableToRun),
                                 MB_OK | MB_ICONERROR);
        result = 0;
    }
    return result;
}
