// CAppObj: the start of a local solver run and the following of it. The solver is started
// held; the monitor run begins, the watcher follows the run folder and the priority is set
// before the solver may run, so that no record of it is missed.
#include "app/CAppObj.h"

#include "app/CLocalSolverRun.h"
#include "app/frame/CMainFrameWnd.h"

#include "solver/CMonitorData.h"
#include "solver/SolverRunFiles.h"

#include "document/CProjectSettings.h"
#include "document/CReportFileSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"

#include "platform/CFileReplacement.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/TRegistry.h"
#include "platform/window/FrameworkCommandIds.h"
#include "platform/window/IWindowHost.h"

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace
{
constexpr UINT kUnableToRunId = 536;
constexpr const char* kUnableToRun = "Unable to run Solver.";
constexpr UINT kUnableToInitId = 537;
constexpr const char* kUnableToInit =
    "Unable to initialize Solver data.\nTry to restart Sorvik and run Solver again";
constexpr UINT kMinSizeWarningId = 1732;
constexpr const char* kMinSizeWarning =
    " >>> Warning! Minimum Allowed Object Size has non-default value (%g).\n\n";
constexpr UINT kInputNotWrittenId = 2602;
constexpr const char* kInputNotWritten = "The solver input files were not written: %s";
/// The nice value of the idle priority.
constexpr int kIdleNice = 19;

bool IsWritableFolder(const CString& folder)
{
    std::error_code error;
    return !folder.IsEmpty() && std::filesystem::is_directory(folder.GetString(), error) &&
           ::access(folder.GetString(), W_OK | X_OK) == 0;
}

/// The end of a run reaches the application on the user-interface thread, as the main
/// window's message when there is a main window then (it may have closed during the run),
/// else straight (headless).
void PostSolverEnded()
{
    TRegistry<IWindowHost>::Get().CallAfter(
        []
        {
            CAppObj* app = GetAppObj();
            if (!app)
                return;
            if (CWnd* frame = app->GetUiMainWnd(); frame && frame->GetSafeHwnd())
                frame->SendMessage(WM_SOLVER_ENDED, 0, 0);
            else
                app->OnSolverEnded(0, 0);
        });
}
} // namespace

// ---- Programs ---------------------------------------------------------------------------------

void CAppObj::FindCompanionPrograms()
{
    const std::filesystem::path folder = GetCompanionFolder();
    const auto found = [&folder](const char* name)
    {
        std::error_code error;
        const std::filesystem::path path = folder / name;
        return std::filesystem::is_regular_file(path, error) ? CString(path.string())
                                                             : CString();
    };
    m_strSolverPath = found("Solver");
    m_strSolver8Path = found("Solver8");
}

BOOL CAppObj::HasSolverPrograms() const
{
    return !m_strSolverPath.IsEmpty() && !m_strSolver8Path.IsEmpty();
}

BOOL CAppObj::IsSolverRunning() const
{
    return m_pLocalRun && m_pLocalRun->IsRunning();
}

int CAppObj::GetSolverTemperatureFlag() const
{
    // Between runs the solver solves nothing.
    return IsSolverRunning() ? m_pLocalRun->GetTemperatureFlag() : 0;
}

void CAppObj::SetSolverPriority(int mode)
{
    m_nSolverPriority = mode;
    if (!m_pLocalRun || !m_pLocalRun->IsRunning())
        return;
    const pid_t pid = m_pLocalRun->GetProcess().GetProcessId();
    // Back to normal needs a privilege the user may not have: the solver then stays idle.
    if (pid > 0)
        (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), mode == 1 ? kIdleNice : 0);
}

// ---- Start ------------------------------------------------------------------------------------

int CAppObj::StartSolver(CSorvikDoc& document)
{
    // One local run at a time: the running one has the run folder.
    if (IsSolverRunning())
        return 0;
    // The run folder must take the run's files before anything is written for it.
    const CString runFolder = GetTempFolder();
    if (!IsWritableFolder(runFolder))
    {
        DoMessageBox(LoadResStringOr(kUnableToInitId, kUnableToInit), MB_OK | MB_ICONERROR);
        return 0;
    }

    // The project saved, whatever the save did.
    (void)document.OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr);

    // The run copy (a project never saved has nothing to copy).
    const CString projectPath = document.GetPathName();
    if (!m_profile.m_misc.bNoRunCopy && !projectPath.IsEmpty())
    {
        const CString copyPath = MakeSolverCopyPath(projectPath);
        (void)document.OnSaveDocument(copyPath.GetString());
        StampSolverCopy(document, copyPath);
        UpdateSupportPackage(copyPath, false);
    }
    else
        StampSolverCopy(document, projectPath);

    // The input set.
    TSolverRunFiles files = MakeSolverRunFiles(runFolder);
    TSolverInputPaths input;
    input.task = files.task.str();
    input.elements = files.elements.str();
    input.grid = files.grid.str();
    input.model = files.model.str();
    input.stub = files.stub.str();
    input.block = files.block.str();
    auto* grids = dynamic_cast<IGridsPart*>(document.GetGridsPart());
    std::string message;
    if (!grids || !grids->WriteSolverInput(input, message))
    {
        const CString text = FormatString(
            LoadResStringOr(kInputNotWrittenId, kInputNotWritten).GetString(),
            grids ? message.c_str() : "this program has no solver grids");
        AppendSessionLog(text);
        DoMessageBox(text, MB_OK | MB_ICONERROR);
        return 0;
    }

    m_strMonitorPath = files.monitor;
    m_strStopPath = files.stop;
    m_strStatusPath = files.status;
    m_strOutputPath = files.output;

    // The results lie beside the project.
    CSolverSettings* settings = document.GetSolverSettings();
    if (settings)
    {
        settings->GetRestartFilePath(files.restart);
        settings->GetFieldFilePath(files.field);
        settings->GetListingFilePath(files.listing);
        settings->GetPlotFilePath(files.plot);
    }

    // The run list.
    {
        CFileReplacement runList(files.runList.str());
        if (!runList.IsOpen() || !runList.Write(FormatSolverRunList(files)) || !runList.Commit())
        {
            DoMessageBox(LoadResStringOr(kUnableToInitId, kUnableToInit), MB_OK | MB_ICONERROR);
            return 0;
        }
    }

    // The solver's copy of the report has every section, whatever the user chose.
    CProjectSettings* project = document.GetProjectSettings();
    CReportFileSettings* report = project ? project->GetReportSettings() : nullptr;
    if (report)
        report->m_bIncludeAll = true;
    (void)document.WriteProjectReport(files.report, 0);
    if (report)
        report->m_bIncludeAll = false;
    (void)document.WriteViewPicture(files.picture);

    // No request of an earlier run may reach this one.
    std::error_code error;
    std::filesystem::remove(files.stop.GetString(), error);

    // ---- The local start.
    {
        std::ifstream runList(files.runList.GetString(), std::ios::binary);
        if (!runList)
        {
            DoMessageBox(LoadResStringOr(kUnableToInitId, kUnableToInit), MB_OK | MB_ICONERROR);
            return 0;
        }
    }
    std::filesystem::remove(files.monitor.GetString(), error);
    std::filesystem::remove(files.status.GetString(), error);
    {
        // The warning heads the solver's console output.
        std::ofstream output(files.output.GetString(), std::ios::binary | std::ios::trunc);
        const double minSize = project ? project->m_fMinObjectSize : 1e-6;
        const CString warning = FormatMinObjectSizeWarning(
            LoadResStringOr(kMinSizeWarningId, kMinSizeWarning), minSize);
        if (output)
            output << warning.GetString();
        if (!output)
        {
            DoMessageBox(LoadResStringOr(kUnableToInitId, kUnableToInit), MB_OK | MB_ICONERROR);
            return 0;
        }
    }

    TProcessStart start;
    start.program = settings && settings->bDoublePrecision ? m_strSolver8Path : m_strSolverPath;
    start.arguments.push_back(FormatString("-p%d", static_cast<int>(::getpid())));
    start.workingFolder = runFolder + ".";
    start.inputFile = files.runList;
    start.outputFile = files.output;
    start.appendOutput = true;
    start.errorToOutput = true;
    // Only the solver's environment has the thread count: other threads of this program
    // read the environment.
    const int threads = settings ? settings->nCpuCores : 0;
    const unsigned int processors = std::thread::hardware_concurrency();
    start.environment.emplace_back(
        "OMP_NUM_THREADS",
        FormatString("%d", threads != 0 ? threads : static_cast<int>(processors ? processors : 1)));

    // A run that ended earlier lets its monitor data go here, on this thread.
    if (m_pLocalRun)
        m_pLocalRun->Release();
    auto run = std::make_unique<CLocalSolverRun>();
    if (start.program.IsEmpty() || !run->StartHeld(start))
    {
        if (!IsBatchRunning() && !IsOptimizerRunning())
            DoMessageBox(LoadResStringOr(kUnableToRunId, kUnableToRun), MB_OK | MB_ICONERROR);
        return 0;
    }
    m_pLocalRun = std::move(run);
    m_pRunDocument = &document;
    auto* monitor = dynamic_cast<CMonitorData*>(document.GetMonitorData());
    if (monitor)
        monitor->BeginRun(document);
    if (!IsOptimizerRunning())
        if (auto* frame = dynamic_cast<CMainFrameWnd*>(GetUiMainWnd()))
            frame->ShowConvergenceWnd(TRUE);

    CLocalSolverRun::TEvents events;
    std::shared_ptr<CMonitorFeed> feed = monitor ? monitor->GetFeed() : nullptr;
    events.recordsStored = [weak = std::weak_ptr<CMonitorFeed>(feed)]
    {
        // The document is marked on its own thread, and only while the data is still its.
        TRegistry<IWindowHost>::Get().CallAfter(
            [weak]
            {
                CAppObj* app = GetAppObj();
                CSorvikDoc* running = app ? app->GetRunDocument() : nullptr;
                const auto* data =
                    running ? dynamic_cast<CMonitorData*>(running->GetMonitorData()) : nullptr;
                const std::shared_ptr<CMonitorFeed> live = weak.lock();
                if (data && live && data->GetFeed() == live)
                    running->SetModifiedFlag(TRUE);
            });
    };
    events.ended = [] { PostSolverEnded(); };
    if (!m_pLocalRun->Follow(runFolder + ".", files.monitor, std::move(feed), std::move(events)))
    {
        // Without its watcher the run would never end: the solver does not run at all.
        (void)m_pLocalRun->GetProcess().Terminate();
        if (monitor)
            monitor->EndRun();
        if (!IsBatchRunning() && !IsOptimizerRunning())
            DoMessageBox(LoadResStringOr(kUnableToRunId, kUnableToRun), MB_OK | MB_ICONERROR);
        return 0;
    }
    SetSolverPriority(m_nSolverPriority);
    (void)m_pLocalRun->Resume();
    (void)m_instanceCounter.AddSolverRuns(1);
    return 1;
}

// ---- Following and end ------------------------------------------------------------------------

void CAppObj::ReadSolverMonitorFile()
{
    CSorvikDoc* document = m_pRunDocument;
    auto* monitor = document ? dynamic_cast<CMonitorData*>(document->GetMonitorData()) : nullptr;
    CMonitorFeed* feed = monitor ? monitor->GetFeed().get() : nullptr;
    if (CLocalSolverRun::ReadMonitorFile(m_strMonitorPath, feed, nullptr) > 0 && document)
        document->SetModifiedFlag(TRUE);
}

void CAppObj::OnSolverEnded(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (m_pLocalRun && !m_pLocalRun->IsRunning())
        m_pLocalRun->Release();
    CSorvikDoc* document = m_pRunDocument;
    if (auto* monitor = document ? dynamic_cast<CMonitorData*>(document->GetMonitorData()) : nullptr)
        monitor->EndRun();
}
