// CAppObj: the batch queue's commands and its runners. The cases are checked before a batch
// starts. Locally they run one after another through the document's run; with the Network
// option the ready cases go to idle solver servers, several at once, each on the network run
// (its files up into its server's task folder and its results back beside its project). Each
// ended run comes back through OnBatchCaseEnded, which starts the next ready cases after the
// current one.
#include "app/CAppObj.h"

#include "app/frame/CMainFrameWnd.h"
#include "app/frame/IMainFrameHost.h"

#include "solver/BatchDialogIds.h"
#include "solver/CBatchList.h"
#include "solver/CBatchProcDlg.h"
#include "solver/run/SolverServers.h"

#include "ui/CFileDialogExtBuf.h"

#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"

#include "foundation/CommandIds.h"
#include "foundation/FileUtils.h"
#include "foundation/ResMsg.h"
#include "foundation/UpdateHints.h"

#include "platform/CStringTable.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/FrameworkCommandIds.h"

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
                (void)m_pNetworkRun->GiveBack(item);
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

void CAppObj::OnNetworkCaseEnded(WPARAM wParam, LPARAM lParam)
{
    const int index = static_cast<int>(wParam);
    BatchItem* item = m_pBatchList->GetItem(index);
    if (!item)
        return;
    const TSolverRunEnd end = m_pNetworkRun->End(*item,
                                                  [this](const BatchItem& ended)
                                                  {
                                                      CSorvikDoc* document =
                                                          OpenBatchProject(ended.projectPath);
                                                      if (document)
                                                          SetCurrentDocument(document);
                                                      return document;
                                                  });
    OnBatchCaseEnded(index, end.converged ? TRUE : FALSE, end.statusLine, lParam);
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
