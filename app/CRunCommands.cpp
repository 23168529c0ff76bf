// The application's commands of the solver runs and of the batch queue.
#include "app/CRunCommands.h"

#include "app/CAppObj.h"

#include "solver/run/BatchDialogIds.h"

#include "document/CGlobalSettings.h"
#include "document/CSorvikDoc.h"

#include "foundation/CommandIds.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CCmdUI.h"

namespace
{
// Each message is a pair of a string-table id and an English text, and the handlers hand both to
// LoadResStringOr. A change of wording therefore has to be made in both places, or the two will
// say different things.
constexpr UINT kStopQuestionId = 706;
constexpr const char* kStopQuestion = "Terminate Solver on next iteration?";
constexpr UINT kAbortQuestionId = 1792;
constexpr const char* kAbortQuestion = "Abort Solver without saving results?";
constexpr UINT kPriorityKeptId = 2603;
constexpr const char* kPriorityKept =
    "The system does not let the Solver's priority be raised again.\nThe Solver goes on at "
    "the reduced priority.";
} // namespace

// One update handler may answer for several ids: OnUpdateBatchIdle serves start, continue, new,
// open and the network command, and OnUpdateBatchRunning serves stop and abort. A change in such a
// handler moves the state of its whole group.
BEGIN_MESSAGE_MAP(CRunCommands, CCmdTarget)
    ON_COMMAND(ID_SOLVER_STOP, OnSolverStop)
    ON_COMMAND(ID_SOLVER_ABORT, OnSolverAbort)
    ON_COMMAND(ID_SOLVER_OUTPLOTFILE, OnSolverPlotNow)
    ON_COMMAND(ID_SOLVER_TEQUATION, OnSolverTemperature)
    ON_COMMAND(ID_SOLVER_SETPRIORITY, OnSolverYield)
    ON_UPDATE_COMMAND_UI(ID_SOLVER_OUTPLOTFILE, OnUpdateSolverRunning)
    ON_UPDATE_COMMAND_UI(ID_SOLVER_ABORT, OnUpdateSolverRunning)
    ON_UPDATE_COMMAND_UI(ID_SOLVER_SETPRIORITY, OnUpdateSolverYield)
    // The T-equation switch of the main toolbar (Start T/Stop T).
    ON_UPDATE_COMMAND_UI(ID_SOLVER_TEQUATION, OnUpdateSolverTemperature)
    ON_COMMAND(ID_BATCH_CONFIG, OnBatchProcessing)
    ON_COMMAND(ID_BATCH_START, OnBatchStart)
    ON_COMMAND(ID_BATCH_CONTINUE, OnBatchContinue)
    ON_COMMAND(ID_BATCH_STOP, OnBatchStop)
    ON_COMMAND(ID_BATCH_ABORT, OnBatchAbort)
    ON_COMMAND(ID_BATCH_NEW, OnBatchNew)
    ON_COMMAND(ID_BATCH_OPEN, OnBatchOpen)
    ON_COMMAND(ID_BATCH_SAVE, OnBatchSave)
    ON_COMMAND(ID_BATCH_SAVEAS, OnBatchSaveAs)
    ON_UPDATE_COMMAND_UI(ID_BATCH_CONFIG, OnUpdateBatchProcessing)
    ON_UPDATE_COMMAND_UI(ID_BATCH_START, OnUpdateBatchIdle)
    ON_UPDATE_COMMAND_UI(ID_BATCH_CONTINUE, OnUpdateBatchIdle)
    ON_UPDATE_COMMAND_UI(ID_BATCH_NEW, OnUpdateBatchIdle)
    ON_UPDATE_COMMAND_UI(ID_BATCH_OPEN, OnUpdateBatchIdle)
    ON_UPDATE_COMMAND_UI(ID_BATCH_STOP, OnUpdateBatchRunning)
    ON_UPDATE_COMMAND_UI(ID_BATCH_ABORT, OnUpdateBatchRunning)
    ON_UPDATE_COMMAND_UI(ID_BATCH_SAVE, OnUpdateBatchSave)
    ON_UPDATE_COMMAND_UI(ID_BATCH_NETWORK, OnUpdateBatchIdle)
    ON_UPDATE_COMMAND_UI(ID_SOLVER_SELECT_SERVER, OnUpdateSolverServers)
END_MESSAGE_MAP()

void CRunCommands::OnSolverStop()
{
    // The use is counted before the running test, so a command given with no solver running, or
    // answered with No, still counts.
    m_app.CountCommandUse(ID_SOLVER_STOP);
    if (!m_app.IsSolverRunning())
        return;
    // Only Yes goes on; any other way out of the box leaves the solver running. The result of the
    // request is dropped, so a request that fails brings no message.
    if (m_app.DoMessageBox(LoadResStringOr(kStopQuestionId, kStopQuestion), MB_YESNO) == IDYES)
        (void)m_app.RequestSolverStop();
}

void CRunCommands::OnSolverAbort()
{
    // Counted first, as for Stop, whatever comes of the command.
    m_app.CountCommandUse(ID_SOLVER_ABORT);
    if (!m_app.IsSolverRunning())
        return;
    // Takes another road than Stop: the run is terminated at once through the run control instead
    // of being asked to end on its next iteration, hence a question of its own that mentions the
    // results.
    if (m_app.DoMessageBox(LoadResStringOr(kAbortQuestionId, kAbortQuestion), MB_YESNO) == IDYES)
        m_app.GetSolverRuns().TerminateSolver();
}

void CRunCommands::OnSolverPlotNow()
{
    m_app.CountCommandUse(ID_SOLVER_OUTPLOTFILE);
    // No question is put, since the solver goes on after writing the file.
    if (m_app.IsSolverRunning())
        (void)m_app.GetSolverRuns().GetRun().RequestPlotNow();
}

void CRunCommands::OnSolverTemperature()
{
    // There is no running test in this handler; OnUpdateSolverTemperature is what greys the button
    // while no solver runs or heat transfer is off.
    m_app.CountCommandUse(ID_SOLVER_TEQUATION);
    (void)m_app.GetSolverRuns().GetRun().SwitchTemperature();
}

void CRunCommands::OnSolverYield()
{
    m_app.CountCommandUse(ID_SOLVER_SETPRIORITY);
    // Back to normal may be refused: the solver then goes on yielding, and the mode says so.
    CSolverRun& run = m_app.GetSolverRuns().GetRun();
    // A toggle between two values: 1 becomes 0, and anything else becomes 1. With the priority at
    // 0 the first use asks for 1 and the second for 0 again; a refusal of either leads to the
    // warning.
    if (!run.SetSolverPriority(run.GetSolverPriority() == 1 ? 0 : 1))
        m_app.DoMessageBox(LoadResStringOr(kPriorityKeptId, kPriorityKept), MB_OK | MB_ICONWARNING);
}

void CRunCommands::OnUpdateSolverRunning(CCmdUI* pCmdUI)
{
    // No batch dialog in this program: a running solver can always be aborted.
    pCmdUI->Enable(m_app.IsSolverRunning());
}

void CRunCommands::OnUpdateSolverTemperature(CCmdUI* pCmdUI)
{
    // May be null, when no document is current; both the settings lookup and the button image
    // below depend on it.
    CSorvikDoc* document = m_app.GetCurrentDocument();
    const bool running = m_app.IsSolverRunning() != FALSE;
    const CGlobalSettings* global = document ? document->GetGlobalSettingsObject() : nullptr;
    // Needs all three: a running solver, a document with global settings, and heat transfer
    // switched on in them. Without a document the command is disabled before the early return, so
    // it cannot keep an old enabled state.
    pCmdUI->Enable(running && global && global->bEnableHeatTransfer);
    if (!document)
        return;
    // The button image lives in the document's run state, not in the command object. It is chosen
    // anew at every update, so once the run ends or the flag is cleared, the next update restores
    // the slot's own image.
    if (running && m_app.GetSolverRuns().GetRun().GetTemperatureFlag())
        document->GetRunState().SetRunButtonImage(static_cast<int>(ID_SOLVER_TEQUATION),
                                                  CDocRunState::kTEquationSlot);
    else
        document->GetRunState().RestoreRunButtonImage(CDocRunState::kTEquationSlot);
}

void CRunCommands::OnUpdateSolverYield(CCmdUI* pCmdUI)
{
    // The priority is that of a local solver: the runs of a network batch have none here.
    pCmdUI->Enable(!m_app.GetSolverRuns().IsNetworkBatchRunning());
    // Any priority other than 0 shows as checked, so the mark always reads the run's real value
    // and stays on after a refused return to normal.
    pCmdUI->SetCheck(m_app.GetSolverRuns().GetRun().GetSolverPriority() != 0 ? 1 : 0);
}

// ---- The batch queue --------------------------------------------------------------------------

CBatchQueueRun& CRunCommands::CountBatchCommand(UINT id)
{
    // The count comes before the work, so it includes uses that the queue then turns down.
    // Returning the queue lets each handler below count and act in one expression.
    m_app.CountCommandUse(id);
    return m_app.GetBatchQueue();
}

void CRunCommands::OnBatchProcessing()
{
    CountBatchCommand(ID_BATCH_CONFIG).OpenDialog();
}

void CRunCommands::OnBatchStart()
{
    // The flag is all that tells Start from Continue: true here, false in OnBatchContinue.
    CountBatchCommand(ID_BATCH_START).Run(true);
}

void CRunCommands::OnBatchContinue()
{
    CountBatchCommand(ID_BATCH_CONTINUE).Run(false);
}

void CRunCommands::OnBatchStop()
{
    CountBatchCommand(ID_BATCH_STOP).Stop();
}

void CRunCommands::OnBatchAbort()
{
    CountBatchCommand(ID_BATCH_ABORT).Abort();
}

void CRunCommands::OnBatchNew()
{
    CountBatchCommand(ID_BATCH_NEW).NewList();
}

void CRunCommands::OnBatchOpen()
{
    CountBatchCommand(ID_BATCH_OPEN).OpenList();
}

void CRunCommands::OnBatchSave()
{
    CountBatchCommand(ID_BATCH_SAVE).SaveList();
}

void CRunCommands::OnBatchSaveAs()
{
    CountBatchCommand(ID_BATCH_SAVEAS).SaveListAs();
}

void CRunCommands::OnUpdateBatchProcessing(CCmdUI* pCmdUI)
{
    // Both must be closed: the optimization centre and the batch dialog itself, so the command
    // cannot open a second batch dialog.
    pCmdUI->Enable(!m_app.IsOptCenterOpen() && !m_app.GetBatchQueue().IsBatchDialogOpen());
}

void CRunCommands::OnUpdateBatchIdle(CCmdUI* pCmdUI)
{
    // Keeps New and Open from replacing the list, and Start and Continue from beginning a second
    // run, while the queue is at work.
    pCmdUI->Enable(!m_app.GetBatchQueue().IsBatchRunning());
}

void CRunCommands::OnUpdateBatchRunning(CCmdUI* pCmdUI)
{
    // The exact opposite of OnUpdateBatchIdle, so at any update either the idle group or the
    // stopping pair is enabled, not both.
    pCmdUI->Enable(m_app.GetBatchQueue().IsBatchRunning());
}

void CRunCommands::OnUpdateBatchSave(CCmdUI* pCmdUI)
{
    // Asks only for unsaved changes and not for a running batch, so a list changed during a run
    // can still be saved.
    pCmdUI->Enable(m_app.GetBatchQueue().IsListModified());
}

void CRunCommands::OnUpdateSolverServers(CCmdUI* pCmdUI)
{
    // Either a batch or an optimizer run is enough to lock the choice of servers.
    pCmdUI->Enable(!m_app.GetBatchQueue().IsBatchRunning() && !m_app.IsOptimizerRunning());
}
