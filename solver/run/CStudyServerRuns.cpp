// The cases of a design study on solver servers.
#include "solver/run/CStudyServerRuns.h"

#include "solver/run/CSolverRun.h"
#include "solver/run/ISolverRunHost.h"
#include "solver/run/ISolverStarter.h"
#include "solver/run/SolverRunFiles.h"
#include "solver/run/SolverServers.h"
#include "solver/run/SolverStatusLine.h"

#include "solver/CMonitorData.h"

#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "platform/CFileReplacement.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/IWindowHost.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace
{
namespace fs = std::filesystem;

/// The names the starter is given, and the results under their task-folder names.
constexpr const char* kCaseSolver = "solver.exe";
constexpr const char* kCaseRunList = "batch.dat";
constexpr const char* kCaseOutput = "output.dat";
constexpr const char* kCaseMonitor = "residuals.dat";
constexpr const char* kCaseObjective = "objfunc.dat";
constexpr const char* kCaseField = "task.fld";
constexpr const char* kCasePlot = "task.plt";
constexpr const char* kCaseListing = "task.lst";
/// The request that asks nothing: it replaces a request an earlier case left in the folder.
constexpr const char* kNoCaseRequest = "FF";

bool IsCaseFile(const CString& path)
{
    std::error_code error;
    return fs::is_regular_file(path.GetString(), error);
}

/// Copies `source` over `target` through a new file beside it.
bool CopyCaseFile(const CString& source, const CString& target)
{
    fs::path part(target.str());
    part += ".part";
    std::error_code error;
    fs::copy_file(source.str(), part, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::rename(part, target.str(), error);
    if (!error)
        return true;
    std::error_code ignored;
    fs::remove(part, ignored);
    return false;
}
} // namespace

CStudyServerRuns::CStudyServerRuns(ISolverRunHost& host, CSolverRun& run)
    : m_host(host), m_run(run), m_self(std::make_shared<CStudyServerRuns*>(this))
{
}

CStudyServerRuns::~CStudyServerRuns()
{
    m_self.reset();
    for (const auto& run : m_runs)
        StopWorker(*run);
}

void CStudyServerRuns::StopWorker(TSlotRun& run)
{
    if (run.worker)
        run.worker->Cancel();
}

CStudyServerRuns::TSlotRun* CStudyServerRuns::Find(std::uint64_t slot) const
{
    for (const auto& run : m_runs)
        if (run->slot == slot)
            return run.get();
    return nullptr;
}

bool CStudyServerRuns::Holds(std::uint64_t slot) const
{
    return slot != 0 && Find(slot) != nullptr;
}

int CStudyServerRuns::GetRunningCount() const
{
    return static_cast<int>(
        std::count_if(m_runs.begin(), m_runs.end(), [](const auto& run) { return run->started; }));
}

int CStudyServerRuns::Assign(const std::vector<CString>& names, int wanted,
                             std::vector<TTaken>& taken)
{
    taken.clear();
    std::vector<CString> free;
    for (const CString& name : names)
        if (std::none_of(m_runs.begin(), m_runs.end(),
                         [&name](const auto& run) { return run->name == name; }))
            free.push_back(name);
    int count = std::max(0, wanted);
    std::vector<std::unique_ptr<ISolverStarter>> starters;
    std::vector<CString> serverNames;
    (void)AssignIdleServers(free, count, starters, serverNames);
    for (std::size_t i = 0; i < starters.size(); ++i)
    {
        auto run = std::make_unique<TSlotRun>();
        run->slot = ++m_lastSlot;
        run->name = serverNames[i];
        run->starter = std::move(starters[i]);
        taken.emplace_back(run->slot, run->name);
        m_runs.push_back(std::move(run));
    }
    return static_cast<int>(taken.size());
}

void CStudyServerRuns::Release(std::uint64_t slot)
{
    TSlotRun* run = Find(slot);
    if (!run)
        return;
    StopWorker(*run);
    // A worker that ran tidied the server's end up itself.
    if (run->starter && !run->worker)
    {
        const int finished = run->starter->Finish();
        if (finished < 0)
            m_host.AppendLog(FormatString("The end of the run on %s was not tidied up: %s",
                                          run->name.GetString(),
                                          run->starter->GetErrorText(finished).c_str()));
    }
    std::erase_if(m_runs, [slot](const auto& held) { return held->slot == slot; });
}

CString CStudyServerRuns::GetCaseFolder(const CString& serverName, bool emptied) const
{
    std::string name = serverName.str();
    std::replace_if(
        name.begin(), name.end(),
        [](unsigned char c) { return !std::isalnum(c) && c != '-' && c != '.'; }, '_');
    const fs::path folder = fs::path(m_host.GetRunFolder().str()) / "study" / name;
    std::error_code error;
    if (emptied)
        fs::remove_all(folder, error);
    fs::create_directories(folder, error);
    return CString((folder.string() + "/").c_str());
}

int CStudyServerRuns::Start(CSorvikDoc& document, std::uint64_t slot)
{
    TSlotRun* run = Find(slot);
    if (!run || !run->starter || run->started)
    {
        m_host.AppendLog(FormatString("No server is held for the study's case (slot %llu).",
                                      static_cast<unsigned long long>(slot)));
        return 0;
    }
    const auto fail = [this, run](const std::string& reason)
    {
        m_host.AppendLog(FormatString("The study's case could not start on %s: %s",
                                      run->name.GetString(), reason.c_str()));
        return 0;
    };
    const CString folder = GetCaseFolder(run->name, true);
    TSolverRunFiles local;
    if (!m_run.PrepareRemote(document, folder, local))
        return 0;
    if (!m_host.WriteStudyRequest(document, local.objective))
        return fail(local.objective.str() + ": the objective request was not written");

    ISolverStarter& starter = *run->starter;
    const CString task = starter.GetTaskFolder() + "/";
    TSolverRunFiles server = MakeSolverRunFiles(task);
    server.restart = task + kCaseField;
    server.field = task + kCaseField;
    server.listing = task + kCaseListing;
    server.plot = task + kCasePlot;
    {
        CFileReplacement runList(local.runList.str());
        if (!runList.IsOpen() || !runList.Write(FormatSolverRunList(server)) || !runList.Commit())
            return fail(runList.GetTarget() + ": " + runList.GetCause());
        CFileReplacement stop(local.stop.str());
        if (!stop.IsOpen() || !stop.Write(kNoCaseRequest) || !stop.Commit())
            return fail(stop.GetTarget() + ": " + stop.GetCause());
    }
    CServerCaseWorker::TCase work;
    for (const CString* path : {&local.grid, &local.task, &local.elements, &local.model,
                                &local.stub, &local.block, &local.report, &local.picture,
                                &local.runList, &local.stop, &local.objective})
    {
        if (IsCaseFile(*path))
            work.up.push_back(*path);
    }
    if (IsCaseFile(folder + kCaseField))
        work.up.push_back(folder + kCaseField);
    // An earlier case's results and answer go first: a run that ends before it writes its own
    // must not bring them back as this case's.
    work.stale = {kCaseOutput, kCaseMonitor, kCaseObjective, kCaseField, kCasePlot, kCaseListing};
    work.solver = kCaseSolver;
    work.runList = kCaseRunList;
    work.output = kCaseOutput;
    work.results = work.stale;
    work.localFolder = folder;

    // The transfers and the start go on while this thread goes back to the study: the other
    // servers' cases start meanwhile. What the worker finds is handled here, later.
    const std::weak_ptr<CStudyServerRuns*> self = m_self;
    auto tell = [self, slot]
    {
        TRegistry<IWindowHost>::Get().CallAfter(
            [self, slot]
            {
                if (const std::shared_ptr<CStudyServerRuns*> live = self.lock())
                    (*live)->OnWorkerDone(slot);
            });
    };
    run->worker = std::make_unique<CServerCaseWorker>(starter);
    std::string failure;
    if (!run->worker->Begin(std::move(work), std::move(tell), failure))
    {
        run->worker.reset();
        return fail(failure);
    }
    run->started = true;
    run->document = &document;
    m_host.SetRunDocument(&document);
    return 1;
}

void CStudyServerRuns::OnWorkerDone(std::uint64_t slot)
{
    TSlotRun* run = Find(slot);
    if (!run || !run->started || !run->worker || !run->worker->IsDone())
        return;
    const CServerCaseWorker::TOutcome outcome = run->worker->GetOutcome();
    if (!outcome.finishFailure.empty())
        m_host.AppendLog(FormatString("The end of the run on %s was not tidied up: %s",
                                      run->name.GetString(), outcome.finishFailure.c_str()));
    if (!outcome.stopFailure.empty())
        m_host.AppendLog(FormatString("The stop request of the study's case on %s was not "
                                      "written: %s",
                                      run->name.GetString(), outcome.stopFailure.c_str()));
    if (outcome.started)
    {
        OnEnded(*run);
        return;
    }
    m_host.AppendLog(FormatString("The study's case could not start on %s: %s",
                                  run->name.GetString(), outcome.failure.c_str()));
    Release(slot);
    m_host.OnStudyServerCaseFailed(slot);
}

void CStudyServerRuns::OnEnded(TSlotRun& run)
{
    const std::uint64_t slot = run.slot;
    const CString folder = GetCaseFolder(run.name, false);
    CSorvikDoc* document = run.document;
    const CSolverSettings* settings = document ? document->GetSolverSettings() : nullptr;

    // The answer lies in the run folder as a local run leaves it; a missing answer leaves none
    // there, not an earlier case's.
    std::error_code error;
    const CString answer = m_host.GetRunFolder() + kCaseObjective;
    fs::remove(answer.str(), error);
    if (IsCaseFile(folder + kCaseObjective))
        (void)CopyCaseFile(folder + kCaseObjective, answer);
    if (settings)
    {
        CString field, plot, listing;
        settings->GetFieldFilePath(field);
        settings->GetPlotFilePath(plot);
        settings->GetListingFilePath(listing);
        const std::pair<const char*, CString> results[] = {
            {kCaseField, field}, {kCasePlot, plot}, {kCaseListing, listing}};
        for (const auto& [name, target] : results)
            if (!target.IsEmpty() && IsCaseFile(folder + name))
                (void)CopyCaseFile(folder + name, target);
    }
    // The residual records of the run go into the project's monitor data: the study tests
    // an unconverged case on its final residual.
    m_run.UseExchangeFiles(folder, kCaseOutput);
    if (document)
    {
        m_host.SetRunDocument(document);
        if (auto* monitor = dynamic_cast<CMonitorData*>(document->GetMonitorData()))
        {
            monitor->BeginRun(*document);
            m_run.ReadMonitorFile();
            monitor->EndRun();
        }
    }
    std::string line;
    (void)ReadSolverStatusLine((folder + kCaseOutput).str(), line);
    const bool converged = m_run.IsConvergedStatus(line.c_str());
    if (!IsCaseFile(folder + kCaseOutput))
        m_host.AppendLog(FormatString("The output of the study's case on %s did not come back.",
                                      run.name.GetString()));
    Release(slot);
    m_run.ResetTemperature();
    m_host.OnStudyServerCaseEnded(converged, slot);
}

int CStudyServerRuns::RequestStop()
{
    int result = 1;
    for (const auto& run : m_runs)
    {
        if (!run->started || !run->worker)
            continue;
        const int written = run->worker->RequestStop();
        if (written == 0)
            continue;
        m_host.AppendLog(FormatString("The stop request of the study's case on %s was not "
                                      "written: %s",
                                      run->name.GetString(),
                                      run->starter->GetErrorText(written).c_str()));
        result = 0;
    }
    return result;
}
