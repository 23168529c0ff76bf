// CAppObj: the batch queue's commands and its runners. The cases are checked before a batch
// starts. Locally they run one after another through the document's run; with the Network
// option the ready cases go to idle solver servers, several at once, each case's files up into
// its server's task folder and its results back beside its project. Each ended run comes back
// through OnBatchCaseEnded, which starts the next ready cases after the current one.
#include "app/CAppObj.h"

#include "app/frame/CMainFrameWnd.h"
#include "app/frame/IMainFrameHost.h"

#include "solver/BatchDialogIds.h"
#include "solver/CBatchList.h"
#include "solver/CBatchProcDlg.h"
#include "solver/CMonitorData.h"
#include "solver/run/SolverRunFiles.h"
#include "solver/run/SolverServers.h"
#include "solver/run/SolverStatusLine.h"

#include "ui/CFileDialogExtBuf.h"

#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"

#include "foundation/CommandIds.h"
#include "foundation/FileUtils.h"
#include "foundation/ResMsg.h"
#include "foundation/UpdateHints.h"

#include "platform/CFileReplacement.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/FrameworkCommandIds.h"
#include "platform/window/IWindowHost.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr UINT kOpenBatchTitle = 354;
constexpr UINT kSaveBatchTitle = 356;
constexpr UINT kBatchFilter = 550;
constexpr UINT kUnableToLoadProject = 458;
constexpr UINT kUnableToStartProject = 462;
constexpr UINT kProjectMissing = 509;
constexpr UINT kRestartMissing = 511;
constexpr UINT kCasesSkipped = 1122;
constexpr UINT kBatchCompleted = 646;
constexpr UINT kBatchNotRead = 2621;
constexpr UINT kBatchNotWritten = 2622;
constexpr UINT kNoFreeServer = 1413;
constexpr UINT kUnableToRun = 536;
constexpr const char* kBatchExtension = ".sbf";
/// The names the starter is given: the solver program, the run list and the console output.
constexpr const char* kRemoteSolver = "solver.exe";
constexpr const char* kRemoteRunList = "batch.dat";
constexpr const char* kRemoteOutput = "output.dat";
/// The request that stops a remote run after its iteration: no temperature flag, which is a
/// local solver's.
constexpr const char* kRemoteStopRequest = "TF";
/// The request that asks nothing: it replaces a request an earlier run left in the folder.
constexpr const char* kNoRequest = "FF";
/// The results of a remote run in its task folder.
constexpr const char* kRemoteField = "task.fld";
constexpr const char* kRemotePlot = "task.plt";
constexpr const char* kRemoteListing = "task.lst";

CString LoadText(UINT id)
{
    CString text;
    if (!LoadResString(id, text))
        text = FormatString("(string %u)", id);
    return text;
}

bool SamePath(const CString& a, const CString& b)
{
    return !a.IsEmpty() && a == b;
}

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

// ---- The dialog ---------------------------------------------------------------------------

void CAppObj::OnBatchProcessing()
{
    CountCommandUse(ID_BATCH_CONFIG);
    if (m_pBatchDialog)
    {
        m_pBatchDialog->SetFocus();
        return;
    }
    auto* dialog = new CBatchProcDlg(m_batchDialogOwner, GetUiMainWnd());
    auto* frame = dynamic_cast<CMainFrameWnd*>(GetUiMainWnd());
    IMainFrameHost* host = frame ? frame->GetHost() : nullptr;
    if (host)
        host->Minimise(true);
    m_bBatchDialogOpen = 1;
    if (!dialog->Create(GetUiMainWnd()))
    {
        m_bBatchDialogOpen = 0;
        if (host)
            host->Minimise(false);
        delete dialog;
        return;
    }
    m_pBatchDialog = dialog;
}

void CAppObj::OnBatchDialogClosed()
{
    m_pBatchDialog = nullptr;
    m_bBatchDialogOpen = 0;
    if (m_bShuttingDown)
        return;
    auto* frame = dynamic_cast<CMainFrameWnd*>(GetUiMainWnd());
    if (!frame)
        return;
    if (IMainFrameHost* host = frame->GetHost(); host && host->IsMinimised())
        host->Minimise(false);
    else
        frame->ShowWindow(SW_SHOW);
}

void CAppObj::SendBatchHint(std::uint64_t hint)
{
    if (!m_pBatchDialog)
        return;
    m_pBatchDialog->OnUpdate(nullptr, hint, nullptr);
    m_pBatchDialog->Invalidate(TRUE);
    m_pBatchDialog->UpdateWindow();
}

// ---- Start, Continue and the pre-run check ---------------------------------------------------

void CAppObj::OnBatchStart()
{
    CountCommandUse(ID_BATCH_START);
    RunBatch(true);
}

void CAppObj::OnBatchContinue()
{
    CountCommandUse(ID_BATCH_CONTINUE);
    RunBatch(false);
}

void CAppObj::RunBatch(bool reset)
{
    if (m_bBatchRunning)
        return;
    m_bNetworkBatch =
        m_pBatchDialog && m_pBatchDialog->IsDlgButtonChecked(ID_BATCH_NETWORK) ? 1 : 0;
    if (m_bNetworkBatch)
        RefreshSolverServers();
    if (reset)
    {
        m_pBatchList->ResetStates();
        SendBatchHint(kHintBatchStates);
    }
    if (CheckBatchCases())
        (void)StartNextBatchCase();
}

CSorvikDoc* CAppObj::OpenBatchProject(const CString& path)
{
    CSorvikDoc* document = m_pCurrentDocument ? m_pCurrentDocument : m_pDocument.get();
    if (!document)
        return nullptr;
    if (SamePath(document->GetPathName(), path))
        return document;
    // A network batch opens its projects one after another as their runs start and end: each
    // is saved as the end of a local case saves it, never asked about.
    if (m_bBatchRunning && m_bNetworkBatch && document->IsModified())
        (void)document->OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr);
    // The one project document gives way as for any opened project: its changes are saved
    // or dropped as the user answers.
    if (!document->SaveModified())
        return nullptr;
    if (!document->OpenDocumentFile(path.GetString()))
        return nullptr;
    return document;
}

bool CAppObj::CheckBatchCases()
{
    CBatchList& list = *m_pBatchList;
    bool restartMissing = false;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        const BatchItem& item = *list.GetItem(i);
        if (!IsWritableFile(item.projectPath.GetString()))
        {
            DoMessageBox(FormatString(LoadText(kProjectMissing).GetString(),
                                      item.projectPath.GetString()),
                         MB_OK);
            return false;
        }
        if (!restartMissing && item.restart == 1 &&
            !IsWritableFile(item.GetRestartPath().GetString()))
            restartMissing = true;
    }
    if (restartMissing && DoMessageBox(kRestartMissing, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;

    const CString openPath = m_pCurrentDocument ? m_pCurrentDocument->GetPathName() : CString();
    bool failed = false;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        BatchItem& item = *list.GetItem(i);
        item.ready = 0;
        CSorvikDoc* document = OpenBatchProject(item.projectPath);
        if (!document)
            continue;
        SetCurrentDocument(document);
        // What the check brings up to date is made again by the run: a project the check
        // alone changed gives way to the next one without asking to be saved.
        const bool modified = document->IsModified() != FALSE;
        document->UpdateEmissivities();
        if (auto* grids = dynamic_cast<IGridsPart*>(document->GetGridsPart()))
            grids->UpdateGrids();
        const bool passed = document->CheckModelBeforeRun(1) != 0;
        if (!modified)
            document->SetModifiedFlag(FALSE);
        if (passed)
        {
            item.ready = 1;
            continue;
        }
        item.state = BatchItem::kFailed;
        SendBatchHint(kHintBatchStates);
        failed = true;
    }
    if (!openPath.IsEmpty())
        (void)OpenBatchProject(openPath);
    if (failed)
        return ResMsgOkCancel(GetUiMainWnd(), kCasesSkipped);
    return true;
}

// ---- The runner -------------------------------------------------------------------------------

int CAppObj::GetBatchCaseIndex() const
{
    return m_pBatchList->GetCurrent();
}

bool CAppObj::StartNextBatchCase()
{
    CBatchList& list = *m_pBatchList;
    std::vector<int> collected;
    for (int i = list.GetCurrent() + 1; i < list.GetCount(); i = list.GetCurrent() + 1)
    {
        list.SetCurrent(i);
        m_bBatchRunning = 1;
        BatchItem& item = *list.GetItem(i);
        if (!item.ready)
            continue;
        if (m_bNetworkBatch)
        {
            // A case that holds a starter runs already: it never starts twice.
            if (!item.starter)
                collected.push_back(i);
            continue;
        }
        CSorvikDoc* document = OpenBatchProject(item.projectPath);
        if (!document)
        {
            item.state = BatchItem::kFailed;
            item.message = LoadText(kUnableToLoadProject);
            SendBatchHint(kHintBatchStates);
            continue;
        }
        SetCurrentDocument(document);
        const CString restartPath = item.GetRestartPath();
        if (document->RunSolver(item.restart, restartPath.GetString()) == 1)
        {
            m_bBatchRunning = 1;
            m_bStopBatch = 0;
            item.serverName.Empty();
            item.state = BatchItem::kRunning;
            SendBatchHint(kHintBatchStates);
            return true;
        }
        item.state = BatchItem::kFailed;
        item.message = LoadText(kUnableToStartProject);
        CString reason;
        if (document->GetRunFailureText(reason) && !reason.IsEmpty())
            item.message += " - " + reason;
        SendBatchHint(kHintBatchStates);
    }
    if (!collected.empty() && StartNetworkBatchCases(collected))
        return true;
    if (list.GetRunningCount() == 0)
        m_bBatchRunning = 0;
    SendBatchHint(kHintBatchStates);
    return false;
}

bool CAppObj::StartNetworkBatchCases(const std::vector<int>& collected)
{
    CBatchList& list = *m_pBatchList;
    bool started = false;
    // A case that cannot start gives its server back at once: the cases after it try the
    // servers again, so that a batch does not stop with ready cases and nothing running.
    for (std::size_t next = 0; next < collected.size() && !started;)
    {
        int count = static_cast<int>(collected.size() - next);
        std::vector<std::unique_ptr<ISolverStarter>> starters;
        std::vector<CString> names;
        (void)AssignIdleServers(m_solverServers, count, starters, names);
        if (count == 0)
        {
            // The cases wait for a server: the runner takes them again from the first one
            // when a running case frees its server, or at the next Continue.
            list.SetCurrent(collected[next] - 1);
            // While cases run, the end of one of them frees a server: only a batch that has
            // nothing running is told that none is free.
            if (list.GetRunningCount() == 0)
                DoMessageBox(kNoFreeServer, MB_OK);
            return false;
        }
        for (int j = 0; j < count; ++j, ++next)
        {
            const int c = collected[next];
            list.SetCurrent(c);
            BatchItem& item = *list.GetItem(c);
            TRemoteRun run;
            run.starter = std::move(starters[static_cast<std::size_t>(j)]);
            item.starter = run.starter.get();
            m_remoteRuns.push_back(std::move(run));
            CSorvikDoc* document = OpenBatchProject(item.projectPath);
            if (!document)
            {
                item.state = BatchItem::kFailed;
                item.message = LoadText(kUnableToLoadProject);
                (void)GiveBackStarter(item);
                SendBatchHint(kHintBatchStates);
                continue;
            }
            SetCurrentDocument(document);
            m_bBatchRunning = 1;
            item.serverName = names[static_cast<std::size_t>(j)];
            item.message.Empty();
            const CString restartPath = item.GetRestartPath();
            if (document->RunSolver(item.restart, restartPath.GetString()) == 1)
            {
                m_bStopBatch = 0;
                item.state = BatchItem::kRunning;
                started = true;
            }
            else
            {
                const CString startMessage = item.message;
                item.serverName.Empty();
                (void)GiveBackStarter(item);
                item.state = BatchItem::kFailed;
                item.message = LoadText(kUnableToStartProject);
                CString reason;
                if (document->GetRunFailureText(reason) && !reason.IsEmpty())
                    item.message += " - " + reason;
                else if (!startMessage.IsEmpty())
                    item.message += " - " + startMessage;
            }
            SendBatchHint(kHintBatchStates);
        }
    }
    // The collected cases after the last one handed out stay above `current`: the next call
    // collects them again.
    return started;
}

bool CAppObj::HasWaitingBatchCase() const
{
    const CBatchList& list = *m_pBatchList;
    for (int i = list.GetCurrent() + 1; i < list.GetCount(); ++i)
    {
        const BatchItem& item = *list.GetItem(i);
        if (item.ready && item.state == BatchItem::kWaiting)
            return true;
    }
    return false;
}

BatchItem* CAppObj::GetNetworkBatchCase() const
{
    if (!m_bBatchRunning || !m_bNetworkBatch)
        return nullptr;
    BatchItem* item = m_pBatchList->GetItem(m_pBatchList->GetCurrent());
    return item && item->starter ? item : nullptr;
}

CString CAppObj::GetRemoteCaseFolder(const CString& serverName, bool emptied) const
{
    std::string name = serverName.str();
    std::replace_if(
        name.begin(), name.end(),
        [](unsigned char c) { return !std::isalnum(c) && c != '-' && c != '.'; }, '_');
    const std::filesystem::path folder = std::filesystem::path(GetTempFolder().str()) / "remote" / name;
    std::error_code error;
    if (emptied)
        std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder, error);
    return CString((folder.string() + "/").c_str());
}

int CAppObj::StartRemoteSolver(CSorvikDoc& document, BatchItem& item, const TSolverRunFiles& local)
{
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
    const CString field = GetRemoteCaseFolder(item.serverName, false) + kRemoteField;
    if (IsFile(field))
        up.push_back(field);
    int result = starter.PutFiles(up);
    if (result != 0)
        return fail(starter.GetErrorText(result));

    TRemoteRun* run = nullptr;
    for (TRemoteRun& candidate : m_remoteRuns)
        if (candidate.starter.get() == &starter)
            run = &candidate;
    if (!run)
        return fail("the server's starter was given back");
    run->sink = std::make_unique<CSolverEventsHandler>(
        &starter, m_pBatchList->GetCurrent(),
        [](const ISolverStarter* ended, int caseIndex, int code)
        {
            // Told on the starter's thread: the end is handled on the user-interface thread.
            TRegistry<IWindowHost>::Get().CallAfter(
                [ended, caseIndex, code]
                {
                    if (CAppObj* app = GetAppObj())
                        app->OnRemoteSolverEvent(ended, caseIndex, code);
                });
        });
    result = starter.Start(kRemoteSolver, kRemoteRunList, kRemoteOutput, 1, run->sink.get());
    if (result != 0)
    {
        run->sink.reset();
        return fail(starter.GetErrorText(result));
    }
    // The residuals of a remote run are read only at its end: no monitor window follows it.
    m_pRunDocument = &document;
    if (auto* frame = dynamic_cast<CMainFrameWnd*>(GetUiMainWnd()))
        frame->ShowConvergenceWnd(FALSE);
    return 1;
}

void CAppObj::OnRemoteSolverEvent(const ISolverStarter* starter, int caseIndex, int code)
{
    // The case is found by its starter: its index may have changed since the start.
    CBatchList& list = *m_pBatchList;
    const BatchItem* started = list.GetItem(caseIndex);
    int index = started && started->starter == starter ? caseIndex : -1;
    for (int i = 0; i < list.GetCount() && index < 0; ++i)
        if (list.GetItem(i)->starter == starter)
            index = i;
    if (index < 0)
    {
        // No case holds the starter any more: it is given back all the same.
        std::erase_if(m_remoteRuns, [starter](const TRemoteRun& run)
                      { return run.starter.get() == starter; });
        return;
    }
    if (CWnd* frame = GetUiMainWnd(); frame && frame->GetSafeHwnd())
        frame->SendMessage(WM_SOLVER_ENDED, static_cast<WPARAM>(index), static_cast<LPARAM>(code));
    else
        OnSolverEnded(static_cast<WPARAM>(index), static_cast<LPARAM>(code));
}

int CAppObj::GiveBackStarter(BatchItem& item, std::string* reason)
{
    if (!item.starter)
        return 0;
    ISolverStarter* starter = item.starter;
    const int result = starter->Finish();
    if (result < 0 && reason)
        *reason = starter->GetErrorText(result);
    item.starter = nullptr;
    std::erase_if(m_remoteRuns,
                  [starter](const TRemoteRun& run) { return run.starter.get() == starter; });
    return result;
}

void CAppObj::OnNetworkCaseEnded(WPARAM wParam, LPARAM lParam)
{
    const int index = static_cast<int>(wParam);
    BatchItem* item = m_pBatchList->GetItem(index);
    if (!item)
        return;
    ISolverStarter* starter = item->starter;
    const CString folder = GetRemoteCaseFolder(item->serverName, false);
    // The case's own console output and monitor file, fetched from its task folder: several
    // cases end into the one application.
    m_solverRun.UseExchangeFiles(folder, kRemoteOutput);
    const CString& outputPath = m_solverRun.GetOutputPath();
    std::error_code error;
    std::filesystem::remove(outputPath.GetString(), error);
    std::filesystem::remove(m_solverRun.GetMonitorPath().GetString(), error);
    // What comes back: the console output and the monitor file, and the results the
    // project's settings write. All in one transfer; when that fails (a result the run did
    // not write), one by one, so that each file that is there still comes.
    CSorvikDoc* document = OpenBatchProject(item->projectPath);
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
    std::vector<CString> names = {kRemoteOutput, "residuals.dat"};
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
    CString statusLine;
    if (!IsFile(outputPath))
        statusLine = starter ? CString(starter->GetErrorText(fetched).c_str())
                             : CString("no starter holds the case");

    if (document)
    {
        SetCurrentDocument(document);
        m_pRunDocument = document;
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
            ReadSolverMonitorFile();
            monitor->EndRun();
            document->SetModifiedFlag(TRUE);
        }
        // The run copy saved beside the project at the start, when there is one.
        if (!m_profile.m_misc.bNoRunCopy)
        {
            const CString copyPath = MakeSolverCopyPath(item->projectPath);
            if (IsFile(copyPath))
            {
                StampSolverCopy(*document, copyPath);
                m_solverRun.StoreRunCopy(*document);
            }
        }
    }

    if (statusLine.IsEmpty())
    {
        std::string line;
        (void)ReadSolverStatusLine(outputPath.str(), line);
        statusLine = line.c_str();
    }
    BOOL converged = m_solverRun.IsConvergedStatus(statusLine) ? TRUE : FALSE;
    // A server that cannot confirm the end of the run fails the case, whatever its output
    // says: the run may not be over there. The starter is let go all the same.
    std::string reason;
    if (GiveBackStarter(*item, &reason) < 0)
    {
        converged = FALSE;
        statusLine = FormatString("[%s]%s", "Finish", reason.c_str());
    }

    if (CSorvikDoc* current = GetCurrentDocument())
    {
        current->RestoreRunButtonImage(CSorvikDoc::kRunSlot);
        current->RestoreRunButtonImage(CSorvikDoc::kTEquationSlot);
    }
    if (IsFile(outputPath))
        UpdateSupportPackage(outputPath, false);
    m_solverRun.ResetTemperature();
    OnBatchCaseEnded(index, converged, statusLine, lParam);
}

int CAppObj::RequestNetworkBatchStop()
{
    int result = 1;
    CBatchList& list = *m_pBatchList;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        BatchItem& item = *list.GetItem(i);
        if (item.state != BatchItem::kRunning)
            continue;
        const int written =
            item.starter ? item.starter->WriteTaskFile("stop.dat", kRemoteStopRequest) : -1;
        if (written == 0)
            continue;
        AppendSessionLog(FormatString(
            "The stop request of %s on %s was not written: %s", item.projectPath.GetString(),
            item.serverName.GetString(),
            item.starter ? item.starter->GetErrorText(written).c_str() : "no starter holds it"));
        DoMessageBox(kUnableToRun, MB_OK | MB_ICONERROR);
        result = 0;
    }
    return result;
}

void CAppObj::OnBatchCaseEnded(int index, BOOL converged, const CString& statusLine,
                               LPARAM event)
{
    if (CSorvikDoc* document = GetCurrentDocument(); document && document->IsModified())
        (void)document->OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr);
    if (BatchItem* item = m_pBatchList->GetItem(index))
    {
        if (converged)
        {
            item->runTimeMs = static_cast<int>(event);
            item->state = BatchItem::kDone;
        }
        else
        {
            item->state = BatchItem::kFailed;
            item->message = statusLine;
        }
    }
    if (!m_bStopBatch && StartNextBatchCase())
        return;
    if (m_pBatchList->GetRunningCount() > 0)
        return;
    m_bBatchRunning = 0;
    SendBatchHint(kHintBatchStates);
    // Ready cases that still wait found no free server (the runner said so): the batch is
    // not completed, and Continue takes them up.
    if (m_bStopBatch || !HasWaitingBatchCase())
        DoMessageBox(kBatchCompleted, MB_OK | MB_ICONINFORMATION);
    if (m_pBatchDialog)
        m_pBatchDialog->EnableRemoveButtons(true);
}

// ---- Stop and Abort ---------------------------------------------------------------------------

void CAppObj::OnBatchStop()
{
    CountCommandUse(ID_BATCH_STOP);
    switch (RunStopBatchDialog(GetUiMainWnd()))
    {
    case kStopBatchStop:
        m_bStopBatch = 1;
        (void)RequestSolverStop();
        break;
    case kStopBatchSkip:
        (void)RequestSolverStop();
        break;
    default:
        break;
    }
}

void CAppObj::OnBatchAbort()
{
    CountCommandUse(ID_BATCH_ABORT);
    m_bStopBatch = 1;
    if (IsSolverRunning())
        TerminateSolver();
}

// ---- The queue's file -------------------------------------------------------------------------

void CAppObj::OnBatchNew()
{
    CountCommandUse(ID_BATCH_NEW);
    m_pBatchList->Clear();
    SendBatchHint(kHintBatchQueueReplaced);
}

void CAppObj::OnBatchOpen()
{
    CountCommandUse(ID_BATCH_OPEN);
    CString path;
    if (!PromptFileName(TRUE, kOpenBatchTitle, kBatchFilter, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                        kBatchExtension, nullptr, path))
        return;
    const bool loaded = m_pBatchList->Load(path) != 0;
    SendBatchHint(kHintBatchQueueReplaced);
    if (!loaded)
        DoMessageBox(FormatString(LoadText(kBatchNotRead).GetString(), path.GetString()),
                     MB_OK | MB_ICONERROR);
}

bool CAppObj::StoreBatchList(const CString& path)
{
    const bool stored = m_pBatchList->Store(path);
    SendBatchHint(kHintBatchFileName);
    if (!stored)
        DoMessageBox(FormatString(LoadText(kBatchNotWritten).GetString(), path.GetString()),
                     MB_OK | MB_ICONERROR);
    return stored;
}

bool CAppObj::SaveBatchListAs()
{
    CString path;
    if (!PromptFileName(FALSE, kSaveBatchTitle, kBatchFilter,
                        OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                        kBatchExtension, m_pBatchList->GetPath().GetString(), path))
        return false;
    return StoreBatchList(path);
}

void CAppObj::OnBatchSave()
{
    CountCommandUse(ID_BATCH_SAVE);
    if (!m_pBatchList->GetPath().IsEmpty())
        (void)StoreBatchList(m_pBatchList->GetPath());
    else
        (void)SaveBatchListAs();
}

void CAppObj::OnBatchSaveAs()
{
    CountCommandUse(ID_BATCH_SAVEAS);
    (void)SaveBatchListAs();
}

// ---- Update rules -----------------------------------------------------------------------------

void CAppObj::OnUpdateBatchProcessing(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_bOptCenterOpen && !m_bBatchDialogOpen);
}

void CAppObj::OnUpdateBatchIdle(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_bBatchRunning);
}

void CAppObj::OnUpdateBatchRunning(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bBatchRunning != 0);
}

void CAppObj::OnUpdateBatchSave(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pBatchList->IsModified());
}

void CAppObj::OnUpdateNetworkOption(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_bBatchRunning);
}

void CAppObj::OnUpdateSolverServers(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_bBatchRunning && !IsOptimizerRunning());
}
