// The application's side of its batch queue's runner.
#include "app/CAppBatchQueueHost.h"

#include "app/CAppObj.h"
#include "app/frame/CMainFrameWnd.h"
#include "app/frame/IMainFrameHost.h"

#include "solver/CBatchProcDlg.h"

// Answers the batch queue runner by forwarding to the application object, and keeps no state
// beyond that reference. Documents, solver requests, messages and server lists come straight from
// the application or its profile. The main window calls look the window up anew each time and do
// nothing when it is not a main frame.
CSorvikDoc* CAppBatchQueueHost::GetCurrentDocument() const
{
    return m_app.GetCurrentDocument();
}

CSorvikDoc* CAppBatchQueueHost::GetProjectDocument() const
{
    return m_app.GetDocument();
}

void CAppBatchQueueHost::SetCurrentDocument(CSorvikDoc* document)
{
    m_app.SetCurrentDocument(document);
}

CWnd* CAppBatchQueueHost::GetMainWindow() const
{
    return m_app.GetUiMainWnd();
}

void CAppBatchQueueHost::MinimiseMainWindow(bool minimise)
{
    auto* frame = dynamic_cast<CMainFrameWnd*>(m_app.GetUiMainWnd());
    if (IMainFrameHost* host = frame ? frame->GetHost() : nullptr)
        host->Minimise(minimise);
}

void CAppBatchQueueHost::RestoreMainWindow()
{
    // During shutdown the window must not be brought back on screen.
    if (m_app.IsShuttingDown())
        return;
    auto* frame = dynamic_cast<CMainFrameWnd*>(m_app.GetUiMainWnd());
    if (!frame)
        return;
    // A minimised frame is restored through its host; in any other state, or without a host,
    // showing the window is enough.
    if (IMainFrameHost* host = frame->GetHost(); host && host->IsMinimised())
        host->Minimise(false);
    else
        frame->ShowWindow(SW_SHOW);
}

CCmdTarget* CAppBatchQueueHost::GetCommandTarget()
{
    return &m_app.GetCommandRoute();
}

IBatchQueueView* CAppBatchQueueHost::OpenBatchDialog(IBatchDialogOwner& owner)
{
    auto* dialog = new CBatchProcDlg(owner, GetMainWindow());
    // The dialog is deleted here only when its window cannot be created; after success this class
    // keeps no pointer to it.
    if (!dialog->Create(GetMainWindow()))
    {
        delete dialog;
        return nullptr;
    }
    return dialog;
}

int CAppBatchQueueHost::AskBatchStop()
{
    return RunStopBatchDialog(GetMainWindow());
}

int CAppBatchQueueHost::RequestSolverStop()
{
    return m_app.RequestSolverStop();
}

void CAppBatchQueueHost::AbortSolver()
{
    // Termination is requested only while a solver runs; otherwise the call does nothing.
    if (m_app.IsSolverRunning())
        m_app.GetSolverRuns().TerminateSolver();
}

int CAppBatchQueueHost::ShowMessage(const CString& text, UINT type)
{
    return m_app.DoMessageBox(text, type);
}

const std::vector<CString>& CAppBatchQueueHost::GetExcludedServers() const
{
    return m_app.GetProfile().m_domainExcluded;
}

const std::vector<CString>& CAppBatchQueueHost::GetAddedServers() const
{
    return m_app.GetProfile().m_externalIncluded;
}
