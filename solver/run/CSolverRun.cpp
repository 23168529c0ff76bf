// The solver run's road: check, input, start, follow, end and results. The solver is started
// held; the monitor run begins, the watcher follows the run folder and the priority is set
// before the solver may run, so that no record of it is missed.
#include "solver/run/CSolverRun.h"

#include "solver/run/CLocalSolverStarter.h"
#include "solver/run/CRunPreparation.h"
#include "solver/run/ISolverRunHost.h"
#include "solver/run/SolverStatusLine.h"
#include "solver/run/SolverStopRequest.h"

#include "solver/run/CMonitorData.h"

#include "document/CProjectSettings.h"
#include "document/CReportFileSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "document/IProjectReportWriter.h"

#include "foundation/CommandIds.h"

#include "platform/CFileReplacement.h"
#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/TRegistry.h"
#include "platform/window/FrameworkCommandIds.h"
#include "platform/window/IWindowHost.h"

#include "platform/CProcess.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace
{
constexpr UINT kAlreadyRunningId = 2604;
constexpr const char* kAlreadyRunning =
    "A Solver run of this program is going on: only one runs at a time.\nStop it or wait "
    "for its end before starting another.";
constexpr UINT kUnableToRunId = 536;
constexpr const char* kUnableToRun = "Unable to run Solver.";
constexpr UINT kReportFailedId = 548;
constexpr const char* kReportFailed = "Unable to write the project report file.";
constexpr UINT kUnableToInitId = 537;
constexpr const char* kUnableToInit =
    "Unable to initialize Solver data.\nTry to restart Sorvik and run Solver again";
constexpr UINT kMinSizeWarningId = 1732;
constexpr const char* kMinSizeWarning =
    " >>> Warning! Minimum Allowed Object Size has non-default value (%g).\n\n";
constexpr UINT kInputNotWrittenId = 2602;
constexpr const char* kInputNotWritten = "The solver input files were not written: %s";
constexpr UINT kTerminatedId = 580;
constexpr const char* kTerminated = "Solver Terminated:\n%s";
/// The nice value of the idle priority.
constexpr int kIdleNice = 19;

bool IsWritableFolder(const CString& folder)
{
    std::error_code error;
    return !folder.IsEmpty() && std::filesystem::is_directory(folder.GetString(), error) &&
           ::access(folder.GetString(), W_OK | X_OK) == 0;
}
} // namespace

CSolverRun::CSolverRun(ISolverRunHost& host)
    : m_host(host), m_self(std::make_shared<CSolverRun*>(this))
{
}

CSolverRun::~CSolverRun()
{
    // The watcher first: it feeds the document's monitor data.
    m_local.reset();
    m_self.reset();
}

// ---- Check and input --------------------------------------------------------------------------

void CSolverRun::TellUnableToInit()
{
    (void)m_host.ShowMessage(LoadResStringOr(kUnableToInitId, kUnableToInit), MB_OK | MB_ICONERROR);
}

bool CSolverRun::PrepareInput(CSorvikDoc& document, const CString& runFolder, bool remote,
                              TSolverRunFiles& files)
{
    // The run folder must take the run's files before anything is written for it.
    if (!IsWritableFolder(runFolder))
    {
        TellUnableToInit();
        return false;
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
    if (m_host.KeepsRunCopy() && !projectPath.IsEmpty())
    {
        const CString copyPath = inRunFolder(MakeSolverCopyPath(projectPath));
        (void)document.OnSaveDocument(copyPath.GetString());
        StampSolverCopy(document, copyPath);
        m_host.UpdateSupportPackage(copyPath, false);
    }
    else
        StampSolverCopy(document, projectPath);

    files = MakeSolverRunFiles(runFolder);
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
    if (grids && grids->WriteSolverInput(input, m_host.GetSolverInputOptions(), written))
        CRunPreparation::KeepSolverInputResult(document, written);
    else
    {
        const CString text =
            FormatString(LoadResStringOr(kInputNotWrittenId, kInputNotWritten).GetString(),
                         grids ? written.message.c_str() : "this program has no solver grids");
        m_host.AppendLog(text);
        (void)m_host.ShowMessage(text, MB_OK | MB_ICONERROR);
        return false;
    }

    // The results lie beside the project.
    if (!remote && settings)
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
    return true;
}

bool CSolverRun::PrepareRemote(CSorvikDoc& document, const CString& runFolder,
                               TSolverRunFiles& files)
{
    if (!PrepareInput(document, runFolder, true, files))
        return false;
    // The solver's copy of the report and the picture go up with the input set.
    WriteRunReport(document, files);
    return true;
}

void CSolverRun::WriteRunReport(CSorvikDoc& document, const TSolverRunFiles& files)
{
    // The solver's copy of the report has every section, whatever the user chose.
    CProjectSettings* project = document.GetProjectSettings();
    CReportFileSettings* report = project ? project->GetReportSettings() : nullptr;
    if (report)
        report->m_bIncludeAll = true;
    const bool written = CRunPreparation::WriteProjectReport(document, files.report, 0);
    if (report)
        report->m_bIncludeAll = false;
    // The run goes on without its report; the log says why the viewer will have none. Without
    // a report writer (runs outside the application) there is nothing to say.
    if (!written && TRegistry<IProjectReportWriter>::IsRegistered())
        m_host.AppendLog(LoadResStringOr(kReportFailedId, kReportFailed));
    (void)document.WriteViewPicture(files.picture);
}

bool CSolverRun::PrepareLocal(CSorvikDoc& document, const TSolverRunFiles& files)
{
    // The run list.
    {
        CFileReplacement runList(files.runList.str());
        if (!runList.IsOpen() || !runList.Write(FormatSolverRunList(files)) || !runList.Commit())
        {
            TellUnableToInit();
            return false;
        }
    }

    WriteRunReport(document, files);

    // No request of an earlier run may reach this one.
    std::error_code error;
    std::filesystem::remove(files.stop.GetString(), error);
    std::filesystem::remove(files.objective.GetString(), error);
    if (m_host.IsStudyRunning() && !m_host.WriteStudyRequest(document, files.objective))
    {
        TellUnableToInit();
        return false;
    }
    {
        std::ifstream runList(files.runList.GetString(), std::ios::binary);
        if (!runList)
        {
            TellUnableToInit();
            return false;
        }
    }
    std::filesystem::remove(files.monitor.GetString(), error);
    std::filesystem::remove(files.status.GetString(), error);
    {
        // The warning heads the solver's console output.
        const CProjectSettings* project = document.GetProjectSettings();
        std::ofstream output(files.output.GetString(), std::ios::binary | std::ios::trunc);
        const double minSize = project ? project->m_fMinObjectSize : 1e-6;
        const CString warning = FormatMinObjectSizeWarning(
            LoadResStringOr(kMinSizeWarningId, kMinSizeWarning), minSize);
        if (output)
            output << warning.GetString();
        if (!output)
        {
            TellUnableToInit();
            return false;
        }
    }
    return true;
}

// ---- Start and follow -------------------------------------------------------------------------

int CSolverRun::StartLocal(CSorvikDoc& document)
{
    // One local run at a time: the running one has the run folder.
    if (IsRunning())
    {
        const CString text = LoadResStringOr(kAlreadyRunningId, kAlreadyRunning);
        m_host.AppendLog(text);
        if (!m_host.IsQuietRun())
            (void)m_host.ShowMessage(text, MB_OK | MB_ICONWARNING);
        return 0;
    }
    const CString runFolder = m_host.GetRunFolder();
    TSolverRunFiles files;
    if (!PrepareInput(document, runFolder, false, files))
        return 0;
    m_files = files;
    const CSolverSettings* settings = document.GetSolverSettings();
    m_writesPlot = settings && settings->bSavePlot != 0;
    if (!PrepareLocal(document, files))
        return 0;
    return Start(document, runFolder);
}

int CSolverRun::Start(CSorvikDoc& document, const CString& runFolder)
{
    const CSolverSettings* settings = document.GetSolverSettings();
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
    options.niceValue = m_priority == 1 ? kIdleNice : 0;
    options.monitorFile = m_files.monitor;
    auto* monitor = dynamic_cast<CMonitorData*>(document.GetMonitorData());
    // The monitor run begins once the solver is held, before anything of it can be missed
    // (called within the start below, if at all).
    bool begun = false;
    options.held = [this, &document, monitor, &begun]
    {
        begun = true;
        m_host.SetRunDocument(&document);
        m_temperature = 0;
        if (monitor)
            monitor->BeginRun(document);
        if (!m_host.IsStudyRunning())
            m_host.ShowRunFollowed();
        return monitor ? monitor->GetFeed() : std::shared_ptr<CMonitorFeed>();
    };
    const std::weak_ptr<CSolverRun*> self = m_self;
    options.recordsStored =
        [self, weak = std::weak_ptr<CMonitorFeed>(monitor ? monitor->GetFeed() : nullptr)]
    {
        // The document is marked on its own thread, and only while the data is still its.
        TRegistry<IWindowHost>::Get().CallAfter(
            [self, weak]
            {
                const std::shared_ptr<CSolverRun*> run = self.lock();
                CSorvikDoc* running = run ? (*run)->m_host.GetRunDocument() : nullptr;
                const auto* data =
                    running ? dynamic_cast<CMonitorData*>(running->GetMonitorData()) : nullptr;
                const std::shared_ptr<CMonitorFeed> live = weak.lock();
                if (data && live && data->GetFeed() == live)
                    running->SetModifiedFlag(TRUE);
            });
    };

    // The run that ended before lets its monitor data go here, on this thread.
    m_local.reset();
    auto run = std::make_unique<TLocalRun>();
    run->starter = std::make_unique<CLocalSolverStarter>(runFolder);
    run->starter->SetStartOptions(std::move(options));
    run->sink = std::make_unique<CSolverEventsHandler>(
        run->starter.get(), 0,
        [self](const ISolverStarter*, int caseIndex, int code)
        {
            // Told on the watcher's thread: the end is handled on the user-interface thread.
            TRegistry<IWindowHost>::Get().CallAfter(
                [self, caseIndex, code]
                {
                    if (const std::shared_ptr<CSolverRun*> live = self.lock())
                        (*live)->m_host.OnRunEnded(caseIndex, code);
                });
        });
    const CString program = m_host.GetSolverProgram(settings && settings->bDoublePrecision != 0);
    const int started =
        run->starter->Start(program, m_files.runList, m_files.output, 0, run->sink.get());
    if (started != 0)
    {
        m_host.AppendLog(FormatString("The solver was not started: %s",
                                      run->starter->GetErrorText(started).c_str()));
        // A start that failed after the monitor run began ends it again.
        if (monitor && begun)
            monitor->EndRun();
        if (!m_host.IsQuietRun())
            (void)m_host.ShowMessage(LoadResStringOr(kUnableToRunId, kUnableToRun),
                                     MB_OK | MB_ICONERROR);
        return 0;
    }
    m_local = std::move(run);
    m_aborted = false;
    m_host.CountRun();
    return 1;
}

void CSolverRun::StopFollowing()
{
    m_local.reset();
}

bool CSolverRun::IsRunning() const
{
    return m_local && m_local->starter->IsBusy() != 0;
}

int CSolverRun::GetTemperatureFlag() const
{
    return IsRunning() ? m_local->starter->GetRun().GetTemperatureFlag() : m_temperature;
}

bool CSolverRun::SetSolverPriority(int mode)
{
    if (!IsRunning())
    {
        m_priority = mode;
        return true;
    }
    if (!m_local->starter->GetRun().SetNiceValue(mode == 1 ? kIdleNice : 0))
        return false;
    m_priority = mode;
    return true;
}

// ---- Requests to the running solver -----------------------------------------------------------

bool CSolverRun::WriteRequest(const SolverStopRequest& request)
{
    std::string cause;
    if (request.Write(m_files.stop, cause))
        return true;
    m_host.AppendLog(FormatString("The solver request file %s was not written: %s",
                                  m_files.stop.GetString(), cause.c_str()));
    (void)m_host.ShowMessage(LoadResStringOr(kUnableToRunId, kUnableToRun), MB_OK | MB_ICONERROR);
    return false;
}

int CSolverRun::RequestStop()
{
    if (!IsRunning())
        return 0;
    return WriteRequest(SolverStopRequest::Local(ESolverRequest::Stop, GetTemperatureFlag())) ? 1
                                                                                              : 0;
}

bool CSolverRun::RequestPlotNow()
{
    return IsRunning() &&
           WriteRequest(SolverStopRequest::Local(ESolverRequest::PlotNow, GetTemperatureFlag()));
}

bool CSolverRun::SwitchTemperature()
{
    const int flag = GetTemperatureFlag() ? 0 : 1;
    if (!IsRunning())
    {
        // Nothing to tell: the next run starts without the equation whatever this says.
        m_temperature = flag;
        return true;
    }
    m_local->starter->GetRun().SetTemperatureFlag(flag);
    return WriteRequest(SolverStopRequest::Local(ESolverRequest::Temperature, flag));
}

void CSolverRun::Terminate()
{
    if (IsRunning())
    {
        m_aborted = true;
        (void)m_local->starter->GetRun().GetProcess().Terminate();
    }
}

// ---- End and results --------------------------------------------------------------------------

void CSolverRun::ReadMonitorFile()
{
    CSorvikDoc* document = m_host.GetRunDocument();
    auto* monitor = document ? dynamic_cast<CMonitorData*>(document->GetMonitorData()) : nullptr;
    CMonitorFeed* feed = monitor ? monitor->GetFeed().get() : nullptr;
    // The newest record tells whether the solver solves the temperature equation; a file
    // without one leaves the flag as it was.
    std::atomic<int> temperature{m_temperature};
    if (CLocalSolverRun::ReadMonitorFile(m_files.monitor, feed, &temperature) > 0 && document)
        document->SetModifiedFlag(TRUE);
    m_temperature = temperature.load();
}

void CSolverRun::UseExchangeFiles(const CString& folder, const CString& output)
{
    m_files.status = folder + "status.dat";
    m_files.output = folder + output;
    m_files.monitor = folder + "residuals.dat";
}

void CSolverRun::StoreRunCopy(CSorvikDoc& document)
{
    const CString copyPath = document.GetRunState().GetSolverCopyPath();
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
    m_host.UpdateSupportPackage(copyPath, false);
    std::error_code error;
    std::filesystem::remove(copyPath.GetString(), error);
}

bool CSolverRun::IsConvergedStatus(const CString& statusLine) const
{
    for (const int text : {kConvergedText, kTimeReachedText})
    {
        const CString& status = m_host.GetStatusText(text);
        if (!status.IsEmpty() && statusLine == status)
            return true;
    }
    return false;
}

TSolverRunEnd CSolverRun::End()
{
    if (m_local && !m_local->starter->IsBusy())
        (void)m_local->starter->Finish();
    if (CSorvikDoc* document = m_host.GetRunDocument())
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
    (void)ReadSolverStatusLine(m_files.output.str(), line);
    TSolverRunEnd end;
    end.statusLine = line.c_str();
    end.converged = IsConvergedStatus(end.statusLine);
    // A signal the user's abort did not send: the solver was killed or crashed.
    if (m_local && !m_aborted)
    {
        const CProcess& process = m_local->starter->GetRun().GetProcess();
        if (process.GetState() == CProcess::EState::Signalled)
        {
            end.signal = process.GetTermSignal();
            end.converged = false;
        }
    }
    m_aborted = false;

    if (CSorvikDoc* current = m_host.GetCurrentDocument())
    {
        current->GetRunState().RestoreRunButtonImage(CDocRunState::kRunSlot);
        current->GetRunState().RestoreRunButtonImage(CDocRunState::kTEquationSlot);
    }
    if (const CString folder = m_host.GetRunFolder(); !folder.IsEmpty())
    {
        const CSorvikDoc* current = m_host.GetCurrentDocument();
        const CSolverSettings* settings = current ? current->GetSolverSettings() : nullptr;
        m_host.UpdateSupportPackage(folder + "output.dat", settings && settings->bRestartRun != 0);
    }
    m_temperature = 0;
    return end;
}

CString DescribeSolverSignal(int signal)
{
    const std::string name = ProcessSignalName(signal);
    switch (signal)
    {
    case SIGSEGV:
    case SIGBUS:
    case SIGFPE:
    case SIGILL:
    case SIGABRT:
    case SIGSYS:
        return FormatString("The solver crashed (%s).", name.c_str());
    default:
        return FormatString("The solver was killed by signal %s.", name.c_str());
    }
}

void CSolverRun::ReportEnd(const TSolverRunEnd& end)
{
    const CString& statusLine = end.statusLine;
    if (end.signal != 0)
    {
        CString says = DescribeSolverSignal(end.signal);
        if (!statusLine.IsEmpty())
            says += "\nIts last line: " + statusLine;
        (void)m_host.ShowMessage(
            FormatString(LoadResStringOr(kTerminatedId, kTerminated).GetString(), says.GetString()),
            MB_OK | MB_ICONERROR);
        return;
    }
    const auto is = [this, &statusLine](int text)
    {
        const CString& status = m_host.GetStatusText(text);
        return !status.IsEmpty() && statusLine == status;
    };
    CString text;
    UINT icon = MB_ICONINFORMATION;
    bool offer = m_writesPlot;
    if (is(kConvergedText) || is(kTimeReachedText))
        text = m_host.GetStatusText(kConvergedReport);
    else if (is(kDivergedText))
    {
        text = m_host.GetStatusText(kDivergedReport);
        icon = MB_ICONERROR;
        offer = false;
    }
    else if (is(kUserStopText))
    {
        text = m_host.GetStatusText(kUserStopReport);
        icon = MB_ICONWARNING;
    }
    else if (is(kMaxIterationsText))
    {
        text = m_host.GetStatusText(kMaxIterationsReport);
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
        (void)m_host.ShowMessage(text, MB_OK | icon);
        return;
    }
    text += m_host.GetStatusText(kViewOffer);
    if (m_host.ShowMessage(text, MB_YESNO | icon) == IDYES)
        (void)m_host.StartViewer(m_files.plot);
}
