// The application's side of its solver run object.
#include "app/CAppSolverRunHost.h"

#include "app/CAppObj.h"
#include "app/frame/CMainFrameWnd.h"

#include "platform/window/IWindowHost.h"

CString CAppSolverRunHost::GetRunFolder() const
{
    return m_app.GetTempFolder();
}

CString CAppSolverRunHost::GetSolverProgram(bool doublePrecision) const
{
    return doublePrecision ? m_app.GetSolver8ProgramPath() : m_app.GetSolverProgramPath();
}

bool CAppSolverRunHost::IsQuietRun() const
{
    return m_app.IsBatchRunning() || m_app.IsOptimizerRunning();
}

bool CAppSolverRunHost::IsStudyRunning() const
{
    return m_app.IsOptimizerRunning() != FALSE;
}

bool CAppSolverRunHost::KeepsRunCopy() const
{
    return !m_app.GetProfile().m_misc.bNoRunCopy;
}

TSolverInputOptions CAppSolverRunHost::GetSolverInputOptions() const
{
    return m_app.GetSolverInputOptions();
}

int CAppSolverRunHost::ShowMessage(const CString& text, UINT type)
{
    return m_app.DoMessageBox(text, type);
}

void CAppSolverRunHost::AppendLog(const CString& text)
{
    m_app.AppendSessionLog(text);
}

void CAppSolverRunHost::UpdateSupportPackage(const CString& path, bool numbered)
{
    m_app.UpdateSupportPackage(path, numbered);
}

const CString& CAppSolverRunHost::GetStatusText(int index) const
{
    return m_app.GetSolverStatusText(index);
}

bool CAppSolverRunHost::StartViewer(const CString& path)
{
    return m_app.StartViewer(path) != FALSE;
}

CSorvikDoc* CAppSolverRunHost::GetRunDocument() const
{
    return m_app.GetRunDocument();
}

void CAppSolverRunHost::SetRunDocument(CSorvikDoc* document)
{
    m_app.SetRunDocument(document);
}

CSorvikDoc* CAppSolverRunHost::GetCurrentDocument() const
{
    return m_app.GetCurrentDocument();
}

void CAppSolverRunHost::ShowRunFollowed()
{
    if (auto* frame = dynamic_cast<CMainFrameWnd*>(m_app.GetUiMainWnd()))
        frame->ShowConvergenceWnd(TRUE);
}

void CAppSolverRunHost::ShowRunUnfollowed()
{
    if (auto* frame = dynamic_cast<CMainFrameWnd*>(m_app.GetUiMainWnd()))
        frame->ShowConvergenceWnd(FALSE);
}

void CAppSolverRunHost::CountRun()
{
    (void)m_app.GetInstanceCounter().AddSolverRuns(1);
}

void CAppSolverRunHost::OnRunEnded(int caseIndex, int code)
{
    // As the main window's message when there is a main window now (it may have closed
    // during the run), else straight (headless).
    const auto wParam = static_cast<WPARAM>(caseIndex);
    const auto lParam = static_cast<LPARAM>(code);
    if (CWnd* frame = m_app.GetUiMainWnd(); frame && frame->GetSafeHwnd())
        frame->SendMessage(WM_SOLVER_ENDED, wParam, lParam);
    else
        m_app.OnSolverEnded(wParam, lParam);
}
