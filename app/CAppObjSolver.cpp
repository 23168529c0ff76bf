// CAppObj: the solver programs beside the program, the viewer, and the commands of the solver
// runs. The runs themselves take the road of the run object; these handlers ask it.
#include "app/CAppObj.h"

#include "app/frame/CMainFrameWnd.h"

#include "solver/CBatchList.h"
#include "solver/run/CSolverRun.h"

#include "document/CGlobalSettings.h"
#include "document/CSorvikDoc.h"

#include "foundation/CommandIds.h"

#include "platform/CHandOverServer.h"
#include "platform/CProcess.h"
#include "platform/CStringTable.h"

#include <chrono>
#include <filesystem>
#include <string>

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
constexpr UINT kViewerFailedId = 468;
constexpr const char* kViewerFailed =
    "Unable to start Quenvale.\nMake sure that quenvale is in the same directory as sorvik";
/// How long a running viewer may take to take a file.
constexpr std::chrono::milliseconds kHandOverTimeout{10000};
} // namespace

// ---- Programs ---------------------------------------------------------------------------------

void CAppObj::FindCompanionPrograms()
{
    const std::filesystem::path folder = GetCompanionFolder();
    const auto found = [&folder](const char* name)
    {
        std::error_code error;
        const std::filesystem::path path = folder / name;
        return std::filesystem::is_regular_file(path, error) ? CString(path.string()) : CString();
    };
    m_strSolverPath = found("Solver");
    m_strSolver8Path = found("Solver8");
    // Their files are looked for only when they are started.
    m_strViewerPath = CString((folder / "quenvale").string());
    m_strMardunePath = CString((folder / "mardune").string());
}

BOOL CAppObj::StartViewer(const CString& path)
{
    // A viewer that runs takes the file; one that does not answer as it should is not waited
    // for again: a new viewer shows the file instead.
    std::string error;
    if (SendOpenCommand(GetViewerSocketPath(), path.str(), kHandOverTimeout, error))
        return TRUE;
    TProcessStart start;
    start.program = m_strViewerPath;
    start.arguments.push_back(path);
    CProcess viewer;
    if (m_strViewerPath.IsEmpty() || !viewer.Start(start))
    {
        DoMessageBox(LoadResStringOr(kViewerFailedId, kViewerFailed), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // The viewer goes on by itself.
    return TRUE;
}

TSolverInputOptions CAppObj::GetSolverInputOptions() const
{
    TSolverInputOptions options;
    options.fullHistory = IsBatchRunning() && IsNetworkBatch();
    options.minimumTemperature = m_profile.m_defaults.m_fMinAllowedTemperature;
    return options;
}

BOOL CAppObj::HasSolverPrograms() const
{
    return !m_strSolverPath.IsEmpty() && !m_strSolver8Path.IsEmpty();
}

// ---- The run object -----------------------------------------------------------------------

BOOL CAppObj::IsSolverRunning() const
{
    return m_solverRun.IsRunning() ? TRUE : FALSE;
}

int CAppObj::StartSolver(CSorvikDoc& document)
{
    // A case of a network batch runs on its server: its files pass through a local folder of
    // its own on their way up, so that cases on several servers start side by side.
    BatchItem* remote = GetNetworkBatchCase();
    if (!remote)
        return m_solverRun.StartLocal(document);
    return m_pNetworkRun->Start(document, *remote, GetBatchCaseIndex());
}

void CAppObj::ReadSolverMonitorFile()
{
    m_solverRun.ReadMonitorFile();
}

void CAppObj::OnSolverEnded(WPARAM wParam, LPARAM lParam)
{
    if (IsBatchRunning() && IsNetworkBatch() && !IsOptimizerRunning())
    {
        OnNetworkCaseEnded(wParam, lParam);
        return;
    }
    const TSolverRunEnd end = m_solverRun.End();
    if (IsOptimizerRunning())
        return;
    if (IsBatchRunning())
    {
        OnBatchCaseEnded(GetBatchCaseIndex(), end.converged ? TRUE : FALSE, end.statusLine, lParam);
        return;
    }
    m_solverRun.ReportEnd(end.statusLine);
}

// ---- Requests to the running solver -----------------------------------------------------------

int CAppObj::RequestSolverStop()
{
    if (IsBatchRunning() && IsNetworkBatch())
        return m_pNetworkRun->RequestStop();
    return m_solverRun.RequestStop();
}

void CAppObj::TerminateSolver()
{
    m_solverRun.Terminate();
}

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
        TerminateSolver();
}

void CAppObj::OnSolverPlotNow()
{
    CountCommandUse(ID_SOLVER_OUTPLOTFILE);
    if (IsSolverRunning())
        (void)m_solverRun.RequestPlotNow();
}

void CAppObj::OnSolverTemperature()
{
    CountCommandUse(ID_SOLVER_TEQUATION);
    (void)m_solverRun.SwitchTemperature();
}

void CAppObj::OnSolverYield()
{
    CountCommandUse(ID_SOLVER_SETPRIORITY);
    // Back to normal may be refused: the solver then goes on yielding, and the mode says so.
    if (!SetSolverPriority(GetSolverPriority() == 1 ? 0 : 1))
        DoMessageBox(LoadResStringOr(kPriorityKeptId, kPriorityKept), MB_OK | MB_ICONWARNING);
}

void CAppObj::OnUpdateSolverAbort(CCmdUI* pCmdUI)
{
    // No batch dialog in this program: a running solver can always be aborted.
    pCmdUI->Enable(IsSolverRunning());
}

void CAppObj::OnUpdateSolverPlotNow(CCmdUI* pCmdUI)
{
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
    if (running && GetSolverTemperatureFlag())
        document->SetRunButtonImage(static_cast<int>(ID_SOLVER_TEQUATION),
                                    CSorvikDoc::kTEquationSlot);
    else
        document->RestoreRunButtonImage(CSorvikDoc::kTEquationSlot);
}

void CAppObj::OnUpdateSolverYield(CCmdUI* pCmdUI)
{
    // The priority is that of a local solver: the runs of a network batch have none here.
    pCmdUI->Enable(!(IsBatchRunning() && IsNetworkBatch()));
    pCmdUI->SetCheck(GetSolverPriority() != 0 ? 1 : 0);
}
