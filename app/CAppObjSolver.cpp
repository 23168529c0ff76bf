// CAppObj: the commands of the running solver. The runs themselves take their roads in the run
// control; these handlers ask it.
#include "app/CAppObj.h"

#include "document/CGlobalSettings.h"
#include "document/CSorvikDoc.h"

#include "foundation/CommandIds.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"

namespace
{
constexpr UINT kStopQuestionId = 706;
constexpr const char* kStopQuestion = "Terminate Solver on next iteration?";
constexpr UINT kAbortQuestionId = 1792;
constexpr const char* kAbortQuestion = "Abort Solver without saving results?";
constexpr UINT kPriorityKeptId = 2603;
constexpr const char* kPriorityKept =
    "The system does not let the Solver's priority be raised again.\nThe Solver goes on at "
    "the reduced priority.";
} // namespace

// ---- The running solver -----------------------------------------------------------------------

void CAppObj::OnSolverStop()
{
    CountCommandUse(ID_SOLVER_STOP);
    if (!IsSolverRunning())
        return;
    if (DoMessageBox(LoadResStringOr(kStopQuestionId, kStopQuestion), MB_YESNO) == IDYES)
        (void)RequestSolverStop();
}

void CAppObj::OnSolverAbort()
{
    CountCommandUse(ID_SOLVER_ABORT);
    if (!IsSolverRunning())
        return;
    if (DoMessageBox(LoadResStringOr(kAbortQuestionId, kAbortQuestion), MB_YESNO) == IDYES)
        m_solverRuns.TerminateSolver();
}

void CAppObj::OnSolverPlotNow()
{
    CountCommandUse(ID_SOLVER_OUTPLOTFILE);
    if (IsSolverRunning())
        (void)m_solverRuns.GetRun().RequestPlotNow();
}

void CAppObj::OnSolverTemperature()
{
    CountCommandUse(ID_SOLVER_TEQUATION);
    (void)m_solverRuns.GetRun().SwitchTemperature();
}

void CAppObj::OnSolverYield()
{
    CountCommandUse(ID_SOLVER_SETPRIORITY);
    // Back to normal may be refused: the solver then goes on yielding, and the mode says so.
    CSolverRun& run = m_solverRuns.GetRun();
    if (!run.SetSolverPriority(run.GetSolverPriority() == 1 ? 0 : 1))
        DoMessageBox(LoadResStringOr(kPriorityKeptId, kPriorityKept), MB_OK | MB_ICONWARNING);
}

void CAppObj::OnUpdateSolverRunning(CCmdUI* pCmdUI)
{
    // No batch dialog in this program: a running solver can always be aborted.
    pCmdUI->Enable(IsSolverRunning());
}

void CAppObj::OnUpdateSolverTemperature(CCmdUI* pCmdUI)
{
    CSorvikDoc* document = GetCurrentDocument();
    const bool running = IsSolverRunning() != FALSE;
    const CGlobalSettings* global = document ? document->GetGlobalSettingsObject() : nullptr;
    pCmdUI->Enable(running && global && global->bEnableHeatTransfer);
    if (!document)
        return;
    if (running && m_solverRuns.GetRun().GetTemperatureFlag())
        document->SetRunButtonImage(static_cast<int>(ID_SOLVER_TEQUATION),
                                    CSorvikDoc::kTEquationSlot);
    else
        document->RestoreRunButtonImage(CSorvikDoc::kTEquationSlot);
}

void CAppObj::OnUpdateSolverYield(CCmdUI* pCmdUI)
{
    // The priority is that of a local solver: the runs of a network batch have none here.
    pCmdUI->Enable(!m_solverRuns.IsNetworkBatchRunning());
    pCmdUI->SetCheck(m_solverRuns.GetRun().GetSolverPriority() != 0 ? 1 : 0);
}
