// CLocalSolverStarter: the solver server that is this computer. The task folder is the
// program's own run folder; the solver starts held, its watcher follows the folder and feeds
// the monitor data, and it runs only once everything that must not miss a record is in place.
// The end is told to the sink from the watcher's thread, as the remote back ends tell theirs.
#pragma once

#include "solver/run/CSolverStarterBase.h"

#include "solver/run/CLocalSolverRun.h"
#include "solver/run/CSolverEventsHandler.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CMonitorFeed;

/// What a local start has beyond a remote one: the process's own arguments and environment,
/// its priority, and the monitor data the watcher feeds.
struct TLocalSolverStart
{
    std::vector<CString> arguments;
    std::vector<std::pair<CString, CString>> environment;
    /// The nice value the solver runs at from its first instruction.
    int niceValue = 0;
    /// The monitor file the watcher reads (a name in the task folder, or a path).
    CString monitorFile;
    /// Called once the solver is held, before it is followed: the monitor run begins here and
    /// its feed is answered (null reads the file and drops the records). A start that fails
    /// before it calls nothing.
    std::function<std::shared_ptr<CMonitorFeed>()> held;
    /// Told on the watcher's thread when a reading stored records.
    std::function<void()> recordsStored;
};

class CLocalSolverStarter : public CSolverStarterBase
{
public:
    /// `taskFolder` is an existing folder of this computer.
    explicit CLocalSolverStarter(const CString& taskFolder);

    /// What the next Start uses besides its own arguments.
    void SetStartOptions(TLocalSolverStart options) { m_options = std::move(options); }

    /// `solverName` is the solver program's path; `runList` and `output` are names in the task
    /// folder (or paths). The console output is appended to, so that a line written before the
    /// start heads it. The end is told with code 0: a local run keeps no run time.
    int Start(const CString& solverName, const CString& runList, const CString& output, int flags,
              ISolverEvents* sink) override;
    int IsBusy() override { return m_run.IsRunning() ? 1 : 0; }
    int Finish() override;
    int GetServerName(CString& name) override;
    CString GetTaskFolder() const override { return m_folder; }
    int PutFiles(const std::vector<CString>& localPaths) override;
    int WriteTaskFile(const CString& name, const std::string& bytes) override;
    int GetFiles(const std::vector<CString>& names, const CString& localFolder) override;
    int RemoveTaskFiles(const std::vector<CString>& names) override;

    /// The process and its watcher, for what only a local run offers: the temperature-equation
    /// state of its records, its priority, and the end without results.
    CLocalSolverRun& GetRun() { return m_run; }
    const CLocalSolverRun& GetRun() const { return m_run; }

private:
    /// A name in the task folder, or the path as given when it is one.
    CString InFolder(const CString& name) const;

    CString m_folder; // without the trailing separator, as the remote task folders
    TLocalSolverStart m_options;
    CLocalSolverRun m_run;
};

/// A local run: the starter of this computer and the sink it tells.
using TLocalRun = TStartedRun<CLocalSolverStarter>;
