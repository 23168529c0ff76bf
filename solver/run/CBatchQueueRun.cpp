// The batch queue's runner, its dialog and its file.
#include "solver/run/CBatchQueueRun.h"

#include "solver/run/BatchDialogIds.h"
#include "solver/run/CBatchList.h"
#include "solver/run/CNetworkSolverRun.h"
#include "solver/run/CRunPreparation.h"
#include "solver/run/IBatchQueueHost.h"
#include "solver/run/IBatchQueueView.h"
#include "solver/run/SolverServers.h"

#include "ui/CFileDialogExtBuf.h"

#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"

#include "foundation/CommandIds.h"
#include "foundation/FileUtils.h"
#include "foundation/ResMsg.h"
#include "foundation/UpdateHints.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CWaitCursor.h"
#include "platform/window/FrameworkCommandIds.h"

#include <algorithm>
#include <memory>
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
constexpr const char* kBatchExtension = ".sbf";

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
} // namespace

CBatchQueueRun::CBatchQueueRun(IBatchQueueHost& host, ISolverRunHost& runHost, CSolverRun& run)
    : m_host(host), batchList(std::make_unique<CBatchList>()),
      m_pNetworkRun(std::make_unique<CNetworkSolverRun>(runHost, run, *batchList))
{
}

CBatchQueueRun::~CBatchQueueRun()
{
    CloseDialog();
}

void CBatchQueueRun::CloseDialog()
{
    if (IBatchQueueView* dialog = batchDialog)
    {
        batchDialog = nullptr;
        dialog->Close();
    }
}

int CBatchQueueRun::ShowMessage(UINT stringId, UINT type)
{
    return m_host.ShowMessage(LoadText(stringId), type);
}

// ---- The dialog ---------------------------------------------------------------------------

void CBatchQueueRun::OpenDialog()
{
    if (batchDialog)
    {
        batchDialog->BringForward();
        return;
    }
    m_host.MinimiseMainWindow(true);
    batchDialogOpen = 1;
    IBatchQueueView* dialog = m_host.OpenBatchDialog(*this);
    if (!dialog)
    {
        batchDialogOpen = 0;
        m_host.MinimiseMainWindow(false);
        return;
    }
    batchDialog = dialog;
}

CCmdTarget* CBatchQueueRun::GetCommandTarget()
{
    return m_host.GetCommandTarget();
}

void CBatchQueueRun::OnBatchDialogClosed()
{
    // Closed by CloseDialog (the owner's end, the pointer already let go): the main window is
    // not brought back.
    const bool closedByUser = batchDialog != nullptr;
    batchDialog = nullptr;
    batchDialogOpen = 0;
    if (closedByUser)
        m_host.RestoreMainWindow();
}

void CBatchQueueRun::SendBatchHint(std::uint64_t hint)
{
    if (!batchDialog)
        return;
    batchDialog->ShowChange(hint);
}

// ---- Start, Continue and the pre-run check ---------------------------------------------------

void CBatchQueueRun::Run(bool reset)
{
    if (batchRunning)
        return;
    networkBatch = batchDialog && batchDialog->IsNetworkChecked() ? 1 : 0;
    if (networkBatch)
        RefreshSolverServers();
    if (reset)
    {
        batchList->ResetStates();
        SendBatchHint(kHintBatchStates);
    }
    if (CheckBatchCases())
        (void)StartNextBatchCase();
}

CSorvikDoc* CBatchQueueRun::OpenBatchProject(const CString& path)
{
    CSorvikDoc* document = m_host.GetCurrentDocument();
    if (!document)
        document = m_host.GetProjectDocument();
    if (!document)
        return nullptr;
    if (SamePath(document->GetPathName(), path))
        return document;
    // A network batch opens its projects one after another as their runs start and end: each
    // is saved as the end of a local case saves it, never asked about.
    if (batchRunning && networkBatch && document->IsModified())
        (void)document->OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr);
    // The one project document gives way as for any opened project: its changes are saved
    // or dropped as the user answers.
    if (!document->SaveModified())
        return nullptr;
    if (!document->OpenDocumentFile(path.GetString()))
        return nullptr;
    return document;
}
bool CBatchQueueRun::CheckBatchCases()
{
    CBatchList& list = *batchList;
    bool restartMissing = false;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        const BatchItem& item = *list.GetItem(i);
        if (!IsWritableFile(item.projectPath.GetString()))
        {
            m_host.ShowMessage(
                FormatString(LoadText(kProjectMissing).GetString(), item.projectPath.GetString()),
                MB_OK);
            return false;
        }
        if (!restartMissing && item.restart == 1 &&
            !IsWritableFile(item.GetRestartPath().GetString()))
            restartMissing = true;
    }
    if (restartMissing && ShowMessage(kRestartMissing, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;

    const CSorvikDoc* current = m_host.GetCurrentDocument();
    const CString openPath = current ? current->GetPathName() : CString();
    bool failed = false;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        BatchItem& item = *list.GetItem(i);
        item.ready = 0;
        CSorvikDoc* document = OpenBatchProject(item.projectPath);
        if (!document)
            continue;
        m_host.SetCurrentDocument(document);
        // What the check brings up to date is made again by the run: a project the check
        // alone changed gives way to the next one without asking to be saved.
        const bool modified = document->IsModified() != FALSE;
        document->UpdateEmissivities();
        if (auto* grids = dynamic_cast<IGridsPart*>(document->GetGridsPart()))
            grids->UpdateGrids();
        const bool passed = CRunPreparation::CheckModelBeforeRun(*document, 1) != 0;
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
        return ResMsgOkCancel(m_host.GetMainWindow(), kCasesSkipped);
    return true;
}

void CBatchQueueRun::RefreshSolverServers()
{
    CWaitCursor wait;
    std::vector<CString> found;
    // A failed search says nothing about the servers: the list stays as the last search left it.
    if (!FindSolverServers(found))
        return;
    for (const CString& excluded : m_host.GetExcludedServers())
        found.erase(std::remove(found.begin(), found.end(), excluded), found.end());
    const std::vector<CString>& added = m_host.GetAddedServers();
    found.insert(found.end(), added.begin(), added.end());
    solverServers = std::move(found);
}

// ---- The runner -------------------------------------------------------------------------------

int CBatchQueueRun::GetBatchCaseIndex() const
{
    return batchList->GetCurrent();
}

bool CBatchQueueRun::StartNextBatchCase()
{
    CBatchList& list = *batchList;
    std::vector<int> collected;
    for (int i = list.GetCurrent() + 1; i < list.GetCount(); i = list.GetCurrent() + 1)
    {
        list.SetCurrent(i);
        batchRunning = 1;
        BatchItem& item = *list.GetItem(i);
        if (!item.ready)
            continue;
        if (networkBatch)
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
        m_host.SetCurrentDocument(document);
        const CString restartPath = item.GetRestartPath();
        if (CRunPreparation::RunSolver(*document, item.restart, restartPath.GetString()) == 1)
        {
            batchRunning = 1;
            stopBatch = 0;
            item.serverName.Empty();
            item.state = BatchItem::kRunning;
            SendBatchHint(kHintBatchStates);
            return true;
        }
        item.state = BatchItem::kFailed;
        item.message = LoadText(kUnableToStartProject);
        CString reason;
        if (CRunPreparation::GetRunFailureText(*document, reason) && !reason.IsEmpty())
            item.message += " - " + reason;
        SendBatchHint(kHintBatchStates);
    }
    if (!collected.empty() && StartNetworkBatchCases(collected))
        return true;
    if (list.GetRunningCount() == 0)
        batchRunning = 0;
    SendBatchHint(kHintBatchStates);
    return false;
}

bool CBatchQueueRun::StartNetworkBatchCases(const std::vector<int>& collected)
{
    CBatchList& list = *batchList;
    bool started = false;
    // A case that cannot start gives its server back at once: the cases after it try the
    // servers again, so that a batch does not stop with ready cases and nothing running.
    for (std::size_t next = 0; next < collected.size() && !started;)
    {
        int count = static_cast<int>(collected.size() - next);
        std::vector<std::unique_ptr<ISolverStarter>> starters;
        std::vector<CString> names;
        (void)AssignIdleServers(ServersNotHeldByACase(), count, starters, names);
        if (count == 0)
        {
            // The cases wait for a server: the runner takes them again from the first one
            // when a running case frees its server, or at the next Continue.
            list.SetCurrent(collected[next] - 1);
            // While cases run, the end of one of them frees a server: only a batch that has
            // nothing running is told that none is free.
            if (list.GetRunningCount() == 0)
                ShowMessage(kNoFreeServer, MB_OK);
            return false;
        }
        for (int j = 0; j < count; ++j, ++next)
        {
            const int c = collected[next];
            list.SetCurrent(c);
            BatchItem& item = *list.GetItem(c);
            m_pNetworkRun->Lend(item, std::move(starters[static_cast<std::size_t>(j)]));
            CSorvikDoc* document = OpenBatchProject(item.projectPath);
            if (!document)
            {
                item.state = BatchItem::kFailed;
                item.message = LoadText(kUnableToLoadProject);
                (void)m_pNetworkRun->GiveBack(item);
                SendBatchHint(kHintBatchStates);
                continue;
            }
            m_host.SetCurrentDocument(document);
            batchRunning = 1;
            item.serverName = names[static_cast<std::size_t>(j)];
            item.message.Empty();
            const CString restartPath = item.GetRestartPath();
            if (CRunPreparation::RunSolver(*document, item.restart, restartPath.GetString()) == 1)
            {
                stopBatch = 0;
                item.state = BatchItem::kRunning;
                started = true;
            }
            else
            {
                const CString startMessage = item.message;
                item.serverName.Empty();
                (void)m_pNetworkRun->GiveBack(item);
                item.state = BatchItem::kFailed;
                item.message = LoadText(kUnableToStartProject);
                CString reason;
                if (CRunPreparation::GetRunFailureText(*document, reason) && !reason.IsEmpty())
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

std::vector<CString> CBatchQueueRun::ServersNotHeldByACase() const
{
    // A server stays its case's until the case's end has been read: its solver may have ended
    // there already (the server then answers that it is idle), but its output and results
    // are still to come back from its task folder, which a new case would overwrite.
    std::vector<CString> free = solverServers;
    const CBatchList& list = *batchList;
    for (int i = 0; i < list.GetCount(); ++i)
    {
        const BatchItem& item = *list.GetItem(i);
        if (item.starter)
            std::erase(free, item.serverName);
    }
    return free;
}

bool CBatchQueueRun::HasWaitingBatchCase() const
{
    const CBatchList& list = *batchList;
    for (int i = list.GetCurrent() + 1; i < list.GetCount(); ++i)
    {
        const BatchItem& item = *list.GetItem(i);
        if (item.ready && item.state == BatchItem::kWaiting)
            return true;
    }
    return false;
}

BatchItem* CBatchQueueRun::GetNetworkBatchCase() const
{
    if (!batchRunning || !networkBatch)
        return nullptr;
    BatchItem* item = batchList->GetItem(batchList->GetCurrent());
    return item && item->starter ? item : nullptr;
}

void CBatchQueueRun::OnNetworkCaseEnded(WPARAM wParam, LPARAM lParam)
{
    const int index = static_cast<int>(wParam);
    BatchItem* item = batchList->GetItem(index);
    if (!item)
        return;
    const TSolverRunEnd end = m_pNetworkRun->End(*item,
                                                 [this](const BatchItem& ended)
                                                 {
                                                     CSorvikDoc* document =
                                                         OpenBatchProject(ended.projectPath);
                                                     if (document)
                                                         m_host.SetCurrentDocument(document);
                                                     return document;
                                                 });
    OnBatchCaseEnded(index, end.converged, end.statusLine, lParam);
}

void CBatchQueueRun::OnBatchCaseEnded(int index, bool converged, const CString& statusLine,
                                      LPARAM event)
{
    if (CSorvikDoc* document = m_host.GetCurrentDocument(); document && document->IsModified())
        (void)document->OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr);
    if (BatchItem* item = batchList->GetItem(index))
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
    if (!stopBatch && StartNextBatchCase())
        return;
    if (batchList->GetRunningCount() > 0)
        return;
    batchRunning = 0;
    SendBatchHint(kHintBatchStates);
    // Ready cases that still wait found no free server (the runner said so): the batch is
    // not completed, and Continue takes them up.
    if (stopBatch || !HasWaitingBatchCase())
        ShowMessage(kBatchCompleted, MB_OK | MB_ICONINFORMATION);
    if (batchDialog)
        batchDialog->EnableRemoveButtons(true);
}

// ---- Stop and Abort ---------------------------------------------------------------------------

void CBatchQueueRun::Stop()
{
    switch (m_host.AskBatchStop())
    {
    case kStopBatchStop:
        stopBatch = 1;
        (void)m_host.RequestSolverStop();
        break;
    case kStopBatchSkip:
        (void)m_host.RequestSolverStop();
        break;
    default:
        break;
    }
}

void CBatchQueueRun::Abort()
{
    stopBatch = 1;
    m_host.AbortSolver();
}

// ---- The queue's file -------------------------------------------------------------------------

bool CBatchQueueRun::IsListModified() const
{
    return batchList->IsModified();
}

void CBatchQueueRun::NewList()
{
    batchList->Clear();
    SendBatchHint(kHintBatchQueueReplaced);
}

void CBatchQueueRun::OpenList()
{
    CString path;
    if (!PromptFileName(TRUE, kOpenBatchTitle, kBatchFilter, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                        kBatchExtension, nullptr, path))
        return;
    const bool loaded = batchList->Load(path) != 0;
    SendBatchHint(kHintBatchQueueReplaced);
    if (!loaded)
        m_host.ShowMessage(FormatString(LoadText(kBatchNotRead).GetString(), path.GetString()),
                           MB_OK | MB_ICONERROR);
}

bool CBatchQueueRun::StoreBatchList(const CString& path)
{
    const bool stored = batchList->Store(path);
    SendBatchHint(kHintBatchFileName);
    if (!stored)
        m_host.ShowMessage(FormatString(LoadText(kBatchNotWritten).GetString(), path.GetString()),
                           MB_OK | MB_ICONERROR);
    return stored;
}

bool CBatchQueueRun::SaveBatchListAs()
{
    CString path;
    if (!PromptFileName(FALSE, kSaveBatchTitle, kBatchFilter,
                        OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kBatchExtension,
                        batchList->GetPath().GetString(), path))
        return false;
    return StoreBatchList(path);
}

void CBatchQueueRun::SaveList()
{
    if (!batchList->GetPath().IsEmpty())
        (void)StoreBatchList(batchList->GetPath());
    else
        (void)SaveBatchListAs();
}

void CBatchQueueRun::SaveListAs()
{
    (void)SaveBatchListAs();
}
