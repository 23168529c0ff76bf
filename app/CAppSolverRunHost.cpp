// The application's side of its solver run object.
#include "app/CAppSolverRunHost.h"

#include <cstdio>

#include "app/CAppObj.h"
#include "app/frame/CMainFrameWnd.h"

#include "solver/run/CSolverRun.h"

#include "studies/COptCenter.h"
#include "studies/COptCenterCase.h"

#include "document/CSorvikDoc.h"

#include "platform/CStringTable.h"
#include "platform/window/IWindowHost.h"

namespace
{
// Answers the solver run code's questions from the application object and hands run events back to
// it; the status texts are the only data kept here. Study events arrive in two forms:
// OnStudyCaseEnded already has the case index, while the server events bring a slot number that is
// first turned into the index of the case holding it. Both forms are dropped unless the run
// document has a study that is still running. LoadStatusTexts must come before the first
// GetStatusText, since the texts are empty until then.
constexpr UINT kStatusTextIds[CAppSolverRunHost::kStatusTexts] = {1029, 1030, 1423, 1427, 1434,
                                                                  1424, 1425, 1426, 1435, 1736};

/// The running study of the run document and its case that runs on `slot` (found by its
/// server: an optimisation's cases may have moved since); null when there is none.
COptCenter* FindStudyCaseOfSlot(CAppObj& app, std::uint64_t slot, int& index)
{
    // The study is looked up in the run document, not the current one, so switching to another
    // project during a run does not misdirect the event.
    CSorvikDoc* document = app.GetRunDocument();
    auto* study = document ? dynamic_cast<COptCenter*>(document->GetOptCenter()) : nullptr;
    // A notice that arrives after the study has ended finds no case and is dropped by the callers.
    if (!study || !study->IsStudyRunning())
        return nullptr;
    for (int i = 0; i < study->GetCaseCount(); ++i)
    {
        // The index is written only on a match. With cases on slots 7, 9 and 12, slot 9 gives
        // index 1; an unknown slot leaves the caller's -1 untouched and returns null.
        if (study->GetCase(i)->runSlot == slot)
        {
            index = i;
            return study;
        }
    }
    return nullptr;
}
} // namespace

void CAppSolverRunHost::LoadStatusTexts()
{
    // Text i comes from entry i of the id table, so index 2 is string 1423. The ids are not in
    // numeric order, and sorting them would give the run code the wrong texts.
    for (int i = 0; i < kStatusTexts; ++i)
        m_statusTexts[static_cast<std::size_t>(i)] = LoadResString(kStatusTextIds[i]);
}

CString CAppSolverRunHost::GetRunFolder() const
{
    return m_app.GetTempFolder();
}

CString CAppSolverRunHost::GetSolverProgram(bool doublePrecision) const
{
    const CCompanionPrograms& programs = m_app.GetPrograms();
    return doublePrecision ? programs.GetSolver8Path() : programs.GetSolverPath();
}

bool CAppSolverRunHost::IsQuietRun() const
{
    // Either a batch or a study is enough to make the run quiet.
    return m_app.IsBatchRunning() || m_app.IsOptimizerRunning();
}

bool CAppSolverRunHost::IsStudyRunning() const
{
    return m_app.IsOptimizerRunning() != FALSE;
}

bool CAppSolverRunHost::IsBatchRunning() const
{
    return m_app.IsBatchRunning() != FALSE;
}

bool CAppSolverRunHost::KeepsRunCopy() const
{
    // The profile stores the opposite sense: with bNoRunCopy set this answers false.
    return !m_app.GetProfile().m_misc.bNoRunCopy;
}

TSolverInputOptions CAppSolverRunHost::GetSolverInputOptions() const
{
    // The lowest allowed temperature is read from the profile at each call, so a changed default
    // reaches the next request.
    return m_app.GetSolverRuns().GetSolverInputOptions(
        m_app.GetProfile().m_defaults.m_fMinAllowedTemperature);
}

int CAppSolverRunHost::ShowMessage(const CString& text, UINT type)
{
    // Without a window (the command-file mode) what a box would tell goes to standard error,
    // and its question reads as declined.
    if (m_app.IsCommandFileMode())
    {
        std::fprintf(stderr, "%s\n", text.GetString());
        std::fflush(stderr);
    }
    // This call is made in command-file mode too: the printing above does not replace it, and the
    // answer returned is its result in both modes.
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
    // The result is a reference, so the empty text has to outlive the call; a local string would
    // leave the caller with a dangling one.
    static const CString empty;
    // The command-file mode has nobody to ask whether to view the results: the end is told
    // without the question.
    if (index == CSolverRun::kViewOffer && m_app.IsCommandFileMode())
        return empty;
    // Valid indices are 0 to 9; -1 or 10 gives the empty text instead of reading outside the
    // array.
    return index >= 0 && index < kStatusTexts ? m_statusTexts[static_cast<std::size_t>(index)]
                                              : empty;
}

bool CAppSolverRunHost::StartViewer(const CString& path)
{
    return m_app.GetPrograms().StartViewer(path);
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
    // The cast gives null both for no main window and for one of another class, and then nothing
    // is shown.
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

void CAppSolverRunHost::OnBatchCaseEnded(int index, bool converged, const CString& statusLine,
                                         LPARAM event)
{
    m_app.OnBatchCaseEnded(index, converged ? TRUE : FALSE, statusLine, event);
}

bool CAppSolverRunHost::WriteStudyRequest(CSorvikDoc& document, const CString& path)
{
    auto* study = dynamic_cast<COptCenter*>(document.GetOptCenter());
    return study && study->WriteObjFuncRequest(path);
}

void CAppSolverRunHost::OnStudyCaseEnded(bool converged, int caseIndex)
{
    CSorvikDoc* document = m_app.GetRunDocument();
    auto* study = document ? dynamic_cast<COptCenter*>(document->GetOptCenter()) : nullptr;
    // The index is passed on as received, with no slot lookup as in the server events.
    if (study && study->IsStudyRunning())
        study->OnCaseFinished(converged ? 1 : 0, 0, 0, 0, caseIndex);
}

std::uint64_t CAppSolverRunHost::GetStudyCaseSlot(CSorvikDoc& document) const
{
    const auto* study = dynamic_cast<const COptCenter*>(document.GetOptCenter());
    const COptCenterCase* item =
        study && study->IsStudyRunning() ? study->GetCurrentCase() : nullptr;
    // 0 is the answer when no study is running or it has no current case.
    return item ? item->runSlot : 0;
}

void CAppSolverRunHost::OnStudyServerCaseEnded(bool converged, std::uint64_t slot)
{
    int index = -1;
    if (COptCenter* study = FindStudyCaseOfSlot(m_app, slot, index))
        study->OnCaseFinished(converged ? 1 : 0, 0, 0, 0, index);
}

void CAppSolverRunHost::OnStudyServerCaseFailed(std::uint64_t slot)
{
    int index = -1;
    if (COptCenter* study = FindStudyCaseOfSlot(m_app, slot, index))
        study->OnCaseStartFailed(index);
}

void CAppSolverRunHost::OnRunEnded(int caseIndex, int code)
{
    // As the main window's message when there is a main window now (it may have closed
    // during the run), else straight (headless).
    const auto wParam = static_cast<WPARAM>(caseIndex);
    const auto lParam = static_cast<LPARAM>(code);
    // The window object can exist without a window handle, so both are checked before sending.
    // SendMessage returns only after the message is handled, so in either branch the end has been
    // dealt with when this method returns.
    if (CWnd* frame = m_app.GetUiMainWnd(); frame && frame->GetSafeHwnd())
        frame->SendMessage(WM_SOLVER_ENDED, wParam, lParam);
    else
        m_app.OnSolverEnded(wParam, lParam);
}
