// CAppObj: the start of a local solver run and the following of it. The solver is started
// held; the monitor run begins, the watcher follows the run folder and the priority is set
// before the solver may run, so that no record of it is missed.
#include "app/CAppObj.h"

#include "solver/run/CLocalSolverStarter.h"
#include "app/frame/CMainFrameWnd.h"

#include "solver/CBatchList.h"
#include "solver/CMonitorData.h"
#include "solver/run/SolverRequestFile.h"
#include "solver/run/SolverRunFiles.h"
#include "solver/run/SolverStatusLine.h"

#include "document/CGlobalSettings.h"
#include "document/CProjectSettings.h"
#include "document/CReportFileSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"

#include "foundation/CommandIds.h"

#include "platform/CFileReplacement.h"
#include "platform/CHandOverServer.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/TRegistry.h"
#include "platform/window/FrameworkCommandIds.h"
#include "platform/window/IWindowHost.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace
{
constexpr UINT kUnableToRunId = 536;
constexpr const char* kUnableToRun = "Unable to run Solver.";
constexpr UINT kAlreadyRunningId = 2604;
constexpr const char* kAlreadyRunning =
    "A Solver run of this program is going on: only one runs at a time.\nStop it or wait "
    "for its end before starting another.";
constexpr UINT kUnableToInitId = 537;
constexpr const char* kUnableToInit =
    "Unable to initialize Solver data.\nTry to restart Sorvik and run Solver again";
constexpr UINT kMinSizeWarningId = 1732;
constexpr const char* kMinSizeWarning =
    " >>> Warning! Minimum Allowed Object Size has non-default value (%g).\n\n";
constexpr UINT kInputNotWrittenId = 2602;
constexpr const char* kInputNotWritten = "The solver input files were not written: %s";
constexpr UINT kStopQuestionId = 706;
constexpr const char* kStopQuestion = "Terminate Solver on next iteration?";
constexpr UINT kAbortQuestionId = 1792;
constexpr const char* kAbortQuestion = "Abort Solver without saving results?";
constexpr UINT kPriorityKeptId = 2603;
constexpr const char* kPriorityKept =
    "The system does not let the Solver's priority be raised again.\nThe Solver goes on at "
    "the reduced priority.";
constexpr UINT kTerminatedId = 580;
constexpr const char* kTerminated = "Solver Terminated:\n%s";
constexpr UINT kViewerFailedId = 468;
constexpr const char* kViewerFailed =
    "Unable to start Quenvale.\nMake sure that quenvale is in the same directory as sorvik";
/// The nice value of the idle priority.
constexpr int kIdleNice = 19;
/// How long a running viewer may take to take a file.
constexpr std::chrono::milliseconds kHandOverTimeout{10000};

// The places of the status and report texts among the loaded solver texts.
enum ESolverText
{
    kConvergedText,
    kTimeReachedText,
    kDivergedText,
    kUserStopText,
    kMaxIterationsText,
    kConvergedReport,
    kDivergedReport,
    kUserStopReport,
    kViewOffer,
    kMaxIterationsReport,
};

bool IsWritableFolder(const CString& folder)
{
    std::error_code error;
    return !folder.IsEmpty() && std::filesystem::is_directory(folder.GetString(), error) &&
           ::access(folder.GetString(), W_OK | X_OK) == 0;
}

/// The end of a local run, told by its starter's sink, reaches the application on the
/// user-interface thread, as the main window's message when there is a main window then (it
/// may have closed during the run), else straight (headless).
void PostSolverEnded(int caseIndex, int code)
{
    TRegistry<IWindowHost>::Get().CallAfter(
        [caseIndex, code]
        {
            CAppObj* app = GetAppObj();
            if (!app)
                return;
            const auto wParam = static_cast<WPARAM>(caseIndex);
            const auto lParam = static_cast<LPARAM>(code);
            if (CWnd* frame = app->GetUiMainWnd(); frame && frame->GetSafeHwnd())
                frame->SendMessage(WM_SOLVER_ENDED, wParam, lParam);
            else
                app->OnSolverEnded(wParam, lParam);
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

BOOL CAppObj::IsSolverRunning() const
{
    return m_pLocalRun && m_pLocalRun->starter->IsBusy() != 0;
}

int CAppObj::GetSolverTemperatureFlag() const
{
    return IsSolverRunning() ? m_pLocalRun->starter->GetRun().GetTemperatureFlag() : m_nSolverTemperature;
}

bool CAppObj::SetSolverPriority(int mode)
{
    if (!m_pLocalRun || !m_pLocalRun->starter->IsBusy())
    {
        m_nSolverPriority = mode;
        return true;
    }
    if (!m_pLocalRun->starter->GetRun().SetNiceValue(mode == 1 ? kIdleNice : 0))
        return false;
    m_nSolverPriority = mode;
    return true;
}

// ---- Start ------------------------------------------------------------------------------------

void CAppObj::WriteRunReport(CSorvikDoc& document, const TSolverRunFiles& files)
{
    // The solver's copy of the report has every section, whatever the user chose.
    CProjectSettings* project = document.GetProjectSettings();
    CReportFileSettings* report = project ? project->GetReportSettings() : nullptr;
    if (report)
        report->m_bIncludeAll = true;
    (void)document.WriteProjectReport(files.report, 0);
    if (report)
        report->m_bIncludeAll = false;
    (void)document.WriteViewPicture(files.picture);
}

int CAppObj::StartSolver(CSorvikDoc& document)
{
    // A case of a network batch runs on its server: its files pass through a local folder of
    // its own on their way up, so that cases on several servers start side by side.
    BatchItem* remote = GetNetworkBatchCase();
    // One local run at a time: the running one has the run folder.
    if (!remote && IsSolverRunning())
    {
        const CString text = LoadResStringOr(kAlreadyRunningId, kAlreadyRunning);
        AppendSessionLog(text);
        if (!IsBatchRunning() && !IsOptimizerRunning())
            DoMessageBox(text, MB_OK | MB_ICONWARNING);
        return 0;
    }
    // The run folder must take the run's files before anything is written for it.
    const CString runFolder =
        remote ? GetRemoteCaseFolder(remote->serverName, true) : GetTempFolder();
    if (!IsWritableFolder(runFolder))
    {
        DoMessageBox(LoadResStringOr(kUnableToInitId, kUnableToInit), MB_OK | MB_ICONERROR);
        return 0;
    }

    // The project saved, whatever the save did.
    (void)document.OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr);

    // The run copy (a project never saved has nothing to copy). An untitled project has no
    // folder of its own: its copy and results stay in the run folder.
    const CString projectPath = document.GetPathName();
    const bool untitled = document.IsUntitled();
    const auto inRunFolder = [&runFolder, untitled](const CString& path)
    {
        return untitled ? runFolder + CString(std::filesystem::path(path.str()).filename().string())
                        : path;
    };
    if (!m_profile.m_misc.bNoRunCopy && !projectPath.IsEmpty())
    {
        const CString copyPath = inRunFolder(MakeSolverCopyPath(projectPath));
        (void)document.OnSaveDocument(copyPath.GetString());
        StampSolverCopy(document, copyPath);
        UpdateSupportPackage(copyPath, false);
    }
    else
        StampSolverCopy(document, projectPath);

    TSolverRunFiles files = MakeSolverRunFiles(runFolder);
    CSolverSettings* settings = document.GetSolverSettings();
    if (remote && settings && settings->bRestartRun)
    {
        // The restart field goes up as the task folder's "task.fld". Without it the run is a
        // fresh one, and the task file must say so before it is written: a restart run would
        // read whatever field an earlier case left on the server.
        CString restart;
        settings->GetRestartFilePath(restart);
        std::error_code error;
        std::filesystem::copy_file(restart.GetString(), (runFolder + "task.fld").GetString(),
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error)
            settings->bRestartRun = 0;
    }

    // The input set.
    TSolverInputPaths input;
    input.task = files.task.str();
    input.elements = files.elements.str();
    input.grid = files.grid.str();
    input.model = files.model.str();
    input.stub = files.stub.str();
    input.block = files.block.str();
    auto* grids = dynamic_cast<IGridsPart*>(document.GetGridsPart());
    TSolverInputResult written;
    const std::string& message = written.message;
    if (grids && grids->WriteSolverInput(input, GetSolverInputOptions(), written))
        document.KeepSolverInputResult(written);
    else
    {
        const CString text =
            FormatString(LoadResStringOr(kInputNotWrittenId, kInputNotWritten).GetString(),
                         grids ? message.c_str() : "this program has no solver grids");
        AppendSessionLog(text);
        DoMessageBox(text, MB_OK | MB_ICONERROR);
        return 0;
    }

    if (remote)
    {
        // The solver's copy of the report and the picture go up with the input set.
        WriteRunReport(document, files);
        return StartRemoteSolver(document, *remote, files);
    }

    m_strMonitorPath = files.monitor;
    m_strStopPath = files.stop;
    m_strStatusPath = files.status;
    m_strOutputPath = files.output;

    // The results lie beside the project.
    if (settings)
    {
        settings->GetRestartFilePath(files.restart);
        settings->GetFieldFilePath(files.field);
        settings->GetListingFilePath(files.listing);
        settings->GetPlotFilePath(files.plot);
        files.restart = inRunFolder(files.restart);
        files.field = inRunFolder(files.field);
        files.listing = inRunFolder(files.listing);
        files.plot = inRunFolder(files.plot);
    }
    m_strRunPlotPath = files.plot;
    m_bRunWritesPlot = settings && settings->bSavePlot != 0;

    // The run list.
    {
        CFileReplacement runList(files.runList.str());
        if (!runList.IsOpen() || !runList.Write(FormatSolverRunList(files)) || !runList.Commit())
        {
            DoMessageBox(LoadResStringOr(kUnableToInitId, kUnableToInit), MB_OK | MB_ICONERROR);
            return 0;
        }
    }

    WriteRunReport(document, files);
    CProjectSettings* project = document.GetProjectSettings();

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

    // The solver's own arguments and environment.
    TLocalSolverStart options;
    options.arguments.push_back(FormatString("-p%d", static_cast<int>(::getpid())));
    // Only the solver's environment has the thread count: other threads of this program
    // read the environment.
    const int threads = settings ? settings->nCpuCores : 0;
    const unsigned int processors = std::thread::hardware_concurrency();
    options.environment.emplace_back(
        "OMP_NUM_THREADS",
        FormatString("%d", threads != 0 ? threads : static_cast<int>(processors ? processors : 1)));
    // The solver's threads sleep at the end of a loop instead of spinning: on a busy
    // workstation spinning threads take the processors from the ones still working and the
    // run crawls (three times slower, measured on a loaded machine). A user's own choice stands.
    if (!std::getenv("OMP_WAIT_POLICY"))
        options.environment.emplace_back("OMP_WAIT_POLICY", "PASSIVE");
    options.niceValue = m_nSolverPriority == 1 ? kIdleNice : 0;
    options.monitorFile = files.monitor;
    auto* monitor = dynamic_cast<CMonitorData*>(document.GetMonitorData());
    // The monitor run begins once the solver is held, before anything of it can be missed
    // (called within the start below, if at all).
    bool begun = false;
    options.held = [this, &document, monitor, &begun]
    {
        begun = true;
        m_pRunDocument = &document;
        m_nSolverTemperature = 0;
        if (monitor)
            monitor->BeginRun(document);
        if (!IsOptimizerRunning())
            if (auto* frame = dynamic_cast<CMainFrameWnd*>(GetUiMainWnd()))
                frame->ShowConvergenceWnd(TRUE);
        return monitor ? monitor->GetFeed() : std::shared_ptr<CMonitorFeed>();
    };
    options.recordsStored = [weak = std::weak_ptr<CMonitorFeed>(monitor ? monitor->GetFeed()
                                                                        : nullptr)]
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

    // The run that ended before lets its monitor data go here, on this thread.
    m_pLocalRun.reset();
    auto run = std::make_unique<TLocalRun>();
    run->starter = std::make_unique<CLocalSolverStarter>(runFolder);
    run->starter->SetStartOptions(std::move(options));
    run->sink = std::make_unique<CSolverEventsHandler>(
        run->starter.get(), 0,
        [](const ISolverStarter*, int caseIndex, int code) { PostSolverEnded(caseIndex, code); });
    const CString program =
        settings && settings->bDoublePrecision ? m_strSolver8Path : m_strSolverPath;
    const int started = run->starter->Start(program, files.runList, files.output, 0, run->sink.get());
    if (started != 0)
    {
        AppendSessionLog(FormatString("The solver was not started: %s",
                                      run->starter->GetErrorText(started).c_str()));
        // A start that failed after the monitor run began ends it again.
        if (monitor && begun)
            monitor->EndRun();
        if (!IsBatchRunning() && !IsOptimizerRunning())
            DoMessageBox(LoadResStringOr(kUnableToRunId, kUnableToRun), MB_OK | MB_ICONERROR);
        return 0;
    }
    m_pLocalRun = std::move(run);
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

void CAppObj::StoreRunCopy(CSorvikDoc& document)
{
    const CString copyPath = document.GetSolverCopyPath();
    if (copyPath.IsEmpty() || copyPath == document.GetPathName())
        return;
    {
        // The copy takes the history of the run it was made for, lent for the store.
        CSorvikDoc copy;
        if (copy.ReadFromFile(copyPath.GetString()))
        {
            document.SwapMonitorData(copy);
            (void)copy.WriteToFile(copyPath.GetString());
            document.SwapMonitorData(copy);
        }
    }
    UpdateSupportPackage(copyPath, false);
    std::error_code error;
    std::filesystem::remove(copyPath.GetString(), error);
}

bool CAppObj::IsConvergedStatus(const CString& statusLine) const
{
    for (const int text : {kConvergedText, kTimeReachedText})
    {
        const CString& status = GetSolverStatusText(text);
        if (!status.IsEmpty() && statusLine == status)
            return true;
    }
    return false;
}

void CAppObj::OnSolverEnded(WPARAM wParam, LPARAM lParam)
{
    if (IsBatchRunning() && IsNetworkBatch() && !IsOptimizerRunning())
    {
        OnNetworkCaseEnded(wParam, lParam);
        return;
    }
    if (m_pLocalRun && !m_pLocalRun->starter->IsBusy())
        (void)m_pLocalRun->starter->Finish();
    CSorvikDoc* document = m_pRunDocument;
    if (document)
    {
        if (auto* monitor = dynamic_cast<CMonitorData*>(document->GetMonitorData()))
        {
            monitor->EndRun();
            document->SetModifiedFlag(TRUE);
        }
        StoreRunCopy(*document);
    }

    // The solver's last line. Output that cannot be read says nothing: the run counts as not
    // converged, and the batch and the run state go on all the same.
    std::string line;
    (void)ReadSolverStatusLine(m_strOutputPath.str(), line);
    const CString statusLine(line.c_str());
    const bool converged = IsConvergedStatus(statusLine);

    if (CSorvikDoc* current = GetCurrentDocument())
    {
        current->RestoreRunButtonImage(CSorvikDoc::kRunSlot);
        current->RestoreRunButtonImage(CSorvikDoc::kTEquationSlot);
    }
    if (!GetTempFolder().IsEmpty())
    {
        const CSorvikDoc* current = GetCurrentDocument();
        const CSolverSettings* settings = current ? current->GetSolverSettings() : nullptr;
        UpdateSupportPackage(GetTempFolder() + "output.dat",
                             settings && settings->bRestartRun != 0);
    }
    m_nSolverTemperature = 0;

    if (IsOptimizerRunning())
        return;
    if (IsBatchRunning())
    {
        OnBatchCaseEnded(GetBatchCaseIndex(), converged ? TRUE : FALSE, statusLine, lParam);
        return;
    }
    ReportSolverEnd(statusLine, m_bRunWritesPlot);
}

void CAppObj::ReportSolverEnd(const CString& statusLine, bool writesPlot)
{
    const auto is = [this, &statusLine](int text)
    {
        const CString& status = GetSolverStatusText(text);
        return !status.IsEmpty() && statusLine == status;
    };
    CString text;
    UINT icon = MB_ICONINFORMATION;
    bool offer = writesPlot;
    if (is(kConvergedText) || is(kTimeReachedText))
        text = GetSolverStatusText(kConvergedReport);
    else if (is(kDivergedText))
    {
        text = GetSolverStatusText(kDivergedReport);
        icon = MB_ICONERROR;
        offer = false;
    }
    else if (is(kUserStopText))
    {
        text = GetSolverStatusText(kUserStopReport);
        icon = MB_ICONWARNING;
    }
    else if (is(kMaxIterationsText))
    {
        text = GetSolverStatusText(kMaxIterationsReport);
        icon = MB_ICONWARNING;
    }
    else
    {
        text = FormatString(LoadResStringOr(kTerminatedId, kTerminated).GetString(),
                            statusLine.GetString());
        offer = false;
    }
    if (!offer)
    {
        DoMessageBox(text, MB_OK | icon);
        return;
    }
    text += GetSolverStatusText(kViewOffer);
    if (DoMessageBox(text, MB_YESNO | icon) == IDYES)
        (void)StartViewer(m_strRunPlotPath);
}

// ---- Requests to the running solver -----------------------------------------------------------

bool CAppObj::WriteLocalSolverRequest(const std::string& request)
{
    std::string cause;
    if (WriteSolverRequest(m_strStopPath, request, cause))
        return true;
    AppendSessionLog(FormatString("The solver request file %s was not written: %s",
                                  m_strStopPath.GetString(), cause.c_str()));
    DoMessageBox(LoadResStringOr(kUnableToRunId, kUnableToRun), MB_OK | MB_ICONERROR);
    return false;
}

int CAppObj::RequestSolverStop()
{
    if (IsBatchRunning() && IsNetworkBatch())
        return RequestNetworkBatchStop();
    if (!IsSolverRunning())
        return 0;
    return WriteLocalSolverRequest(
               FormatSolverRequest(ESolverRequest::Stop, GetSolverTemperatureFlag()))
               ? 1
               : 0;
}

void CAppObj::TerminateSolver()
{
    if (IsSolverRunning())
        (void)m_pLocalRun->starter->GetRun().GetProcess().Terminate();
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
        (void)WriteLocalSolverRequest(
            FormatSolverRequest(ESolverRequest::PlotNow, GetSolverTemperatureFlag()));
}

void CAppObj::OnSolverTemperature()
{
    CountCommandUse(ID_SOLVER_TEQUATION);
    const int flag = GetSolverTemperatureFlag() ? 0 : 1;
    if (!IsSolverRunning())
    {
        // Nothing to tell: the next run starts without the equation whatever this says.
        m_nSolverTemperature = flag;
        return;
    }
    m_pLocalRun->starter->GetRun().SetTemperatureFlag(flag);
    (void)WriteLocalSolverRequest(FormatSolverRequest(ESolverRequest::Temperature, flag));
}

void CAppObj::OnSolverYield()
{
    CountCommandUse(ID_SOLVER_SETPRIORITY);
    // Back to normal may be refused: the solver then goes on yielding, and the mode says so.
    if (!SetSolverPriority(m_nSolverPriority == 1 ? 0 : 1))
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
    pCmdUI->SetCheck(m_nSolverPriority != 0 ? 1 : 0);
}
