// The one step of a case on a solver server.
#include "solver/run/CServerCase.h"

#include "solver/run/CMonitorData.h"
#include "solver/run/CSolverRun.h"
#include "solver/run/ISolverStarter.h"

#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "platform/CFileReplacement.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace
{
namespace fs = std::filesystem;

/// The request that asks nothing: it replaces a request an earlier case left in the folder.
constexpr const char* kNoRequest = "FF";

/// The results a project saves, each under its task-folder name with the path it goes to.
std::vector<std::pair<const char*, CString>> SavedResults(const CSolverSettings& settings)
{
    // Describe takes the names from this list to decide what to fetch, and PlaceResults takes the
    // paths to decide where it goes. The save switches should therefore not change between the two
    // calls.
    CString field, plot, listing;
    settings.GetFieldFilePath(field);
    settings.GetPlotFilePath(plot);
    settings.GetListingFilePath(listing);
    std::vector<std::pair<const char*, CString>> results;
    if (settings.bSaveRestart)
        results.emplace_back(CServerCase::kField, field);
    if (settings.bSavePlot)
        results.emplace_back(CServerCase::kPlot, plot);
    if (settings.bSaveListing)
        results.emplace_back(CServerCase::kListing, listing);
    return results;
}
} // namespace

CString CServerCase::MakeFolder(const CString& runFolder, const char* kind,
                                const CString& serverName, bool emptied)
{
    std::string name = serverName.str();
    // For example "node 7" becomes "node_7". The lambda takes an unsigned char because isalnum is
    // undefined for negative values, which a plain char above 127 can give.
    std::replace_if(
        name.begin(), name.end(),
        [](unsigned char c) { return !std::isalnum(c) && c != '-' && c != '.'; }, '_');
    const fs::path folder = fs::path(runFolder.str()) / kind / name;
    std::error_code error;
    if (emptied)
        fs::remove_all(folder, error);
    fs::create_directories(folder, error);
    // The closing slash lets the other methods append a file name directly, as in folder + kField.
    return CString((folder.string() + "/").c_str());
}

bool CServerCase::Describe(const ISolverStarter& starter, const TSolverRunFiles& local,
                           const CString& folder, const CSolverSettings* settings, bool objective,
                           TWork& work, std::string& failure)
{
    // The run list names the files as the server sees them; the results keep their task-folder
    // names until they come back.
    const CString task = starter.GetTaskFolder() + "/";
    TSolverRunFiles server = MakeSolverRunFiles(task);
    // The restart and the field result share one name, so the solver is told to write its field
    // over the file it restarted from.
    server.restart = task + kField;
    server.field = task + kField;
    server.listing = task + kListing;
    server.plot = task + kPlot;
    {
        // The run list and the stop file must be written before the upload list is built below,
        // since IsFile takes only files that exist by then.
        CFileReplacement runList(local.runList.str());
        if (!runList.IsOpen() || !runList.Write(FormatSolverRunList(server)) || !runList.Commit())
        {
            failure = runList.GetTarget() + ": " + runList.GetCause();
            return false;
        }
        CFileReplacement stop(local.stop.str());
        if (!stop.IsOpen() || !stop.Write(kNoRequest) || !stop.Commit())
        {
            failure = stop.GetTarget() + ": " + stop.GetCause();
            return false;
        }
    }
    // What the case's folder holds goes up: the sub-model files, the objective request and the
    // restart field only when they were written.
    work = TWork{};
    for (const CString* path :
         {&local.grid, &local.task, &local.elements, &local.model, &local.stub, &local.block,
          &local.report, &local.picture, &local.runList, &local.stop})
    {
        if (IsFile(*path))
            work.up.push_back(*path);
    }
    // A request file lying in the folder is not sent unless this case has an objective.
    if (objective && IsFile(local.objective))
        work.up.push_back(local.objective);
    if (IsFile(folder + kField))
        work.up.push_back(folder + kField);
    // An earlier case's results and answer go first: a run that ends before it writes its own
    // must not bring them back as this case's.
    work.stale = {kOutput, kMonitor};
    if (objective)
        work.stale.push_back(kObjective);
    // Copied before the field, plot and listing names are added: those three are removed in every
    // case but come back only when the settings save them. The console output stays first, which
    // Fetch relies on.
    work.results = work.stale;
    for (const char* name : {kField, kPlot, kListing})
        work.stale.push_back(name);
    if (settings)
        for (const auto& [name, target] : SavedResults(*settings))
            work.results.push_back(name);
    work.solver = kSolver;
    work.runList = kRunList;
    work.output = kOutput;
    work.localFolder = folder;
    return true;
}

int CServerCase::GoUp(ISolverStarter& starter, const TWork& work,
                      const std::function<bool()>& cancelled)
{
    // The removal must come before the upload, because the restart field goes up under a name that
    // is also on the stale list. A failed removal sends nothing. A cancel between the two steps
    // also returns 0, so the caller has to ask about it again.
    int result = work.stale.empty() ? 0 : starter.RemoveTaskFiles(work.stale);
    if (result == 0 && !(cancelled && cancelled()))
        result = work.up.empty() ? 0 : starter.PutFiles(work.up);
    return result;
}

int CServerCase::Start(ISolverStarter& starter, const TWork& work, ISolverEvents* sink)
{
    return starter.Start(work.solver, work.runList, work.output, 1, sink);
}

int CServerCase::Fetch(ISolverStarter& starter, const TWork& work)
{
    if (work.results.empty())
        return 0;
    // The local copies go before the transfer, so that a result which does not come back leaves no
    // older file to be taken for this run's.
    for (const CString& name : work.results)
    {
        std::error_code ignored;
        fs::remove(fs::path(work.localFolder.str()) / name.str(), ignored);
    }
    int fetched = starter.GetFiles(work.results, work.localFolder);
    // A single file is not tried again, since its own transfer is the one that has just failed.
    if (fetched == 0 || work.results.size() == 1)
        return fetched;
    for (std::size_t i = 0; i < work.results.size(); ++i)
    {
        const int one = starter.GetFiles({work.results[i]}, work.localFolder);
        // Later failures are not returned: with the console output back and the plot missing, the
        // result is 0.
        if (i == 0)
            fetched = one;
    }
    return fetched;
}

void CServerCase::PlaceResults(const CString& folder, const CSolverSettings& settings)
{
    // A copy that fails does not keep the other results from being placed.
    for (const auto& [name, target] : SavedResults(settings))
        if (!target.IsEmpty() && IsFile(folder + name))
            (void)CopyOver(folder + name, target);
}

bool CServerCase::ReadMonitor(CSolverRun& run, CSorvikDoc& document)
{
    auto* monitor = dynamic_cast<CMonitorData*>(document.GetMonitorData());
    if (!monitor)
        return false;
    // The reading has to stay between BeginRun and EndRun, which open and close the run in the
    // monitor data.
    monitor->BeginRun(document);
    run.ReadMonitorFile();
    monitor->EndRun();
    return true;
}

bool CServerCase::CopyOver(const CString& source, const CString& target)
{
    // The suffix is added to the whole name, "a.fld" becoming "a.fld.part". The new file lies in
    // the target's own folder, so the rename does not have to cross file systems.
    fs::path part(target.str());
    part += ".part";
    std::error_code error;
    fs::copy_file(source.str(), part, fs::copy_options::overwrite_existing, error);
    if (!error)
        fs::rename(part, target.str(), error);
    if (!error)
        return true;
    // A separate error code, as the outcome is already decided and a failed clean-up does not
    // change it.
    std::error_code ignored;
    fs::remove(part, ignored);
    return false;
}

bool CServerCase::IsFile(const CString& path)
{
    // With the error code overload a missing or unreadable path gives false instead of an
    // exception.
    std::error_code error;
    return fs::is_regular_file(path.str(), error);
}
