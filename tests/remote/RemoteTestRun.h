// What the remote tests share: the input set of a tiny heat-only case for the stand-in solver,
// the run list naming it in a task folder, and a sink that waits for the end of a run.
#pragma once

#include "solver/run/ISolverStarter.h"
#include "solver/run/SolverServerSettings.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace remote_test
{

/// Writes the input files of a one-block case without sources, only the heat equation
/// solved, into `folder`; returns their paths.
std::vector<CString> WriteTinyHeatCase(const std::filesystem::path& folder);

/// The run list of that case with every file in `taskFolder`, results under their remote
/// names ("task.fld", "task.lst", "task.plt").
std::string RunListIn(const std::string& taskFolder);

/// The text of a file; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& path);

/// Hears the end of one run.
class CEndSink : public ISolverEvents
{
public:
    void OnSolverEvent(int code) override;
    /// The code told, or nothing when no end came within `seconds`.
    std::optional<int> WaitForEnd(int seconds);
    int Count();

private:
    std::mutex m_mutex;
    std::condition_variable m_told;
    std::vector<int> m_codes;
};

/// The folder of a daemon fixture named by `variable`; empty when the variable is not set.
std::filesystem::path FixtureFolder(const char* variable);

/// The process id the solver starter noted in a task folder for its running solver; 0 when
/// none.
pid_t RunningSolver(const std::filesystem::path& taskFolder);

/// What the solver of a task folder has said so far in its output: the last iteration it
/// reported, its status line (empty while it has not ended) and the whole text.
struct TSolverOutput
{
    int iteration = 0;
    std::string status;
    std::string text;
};
TSolverOutput ReadSolverOutput(const std::filesystem::path& taskFolder);

/// True once the solver of a task folder has reported `iterations` iterations or has ended.
/// The test removes the folder's output before its run starts: an earlier run's would do.
bool SolverReached(const std::filesystem::path& taskFolder, int iterations);

/// The process id of this process's own ssh client that runs a command naming `word` on
/// `host` (the client a starter waits on for the end of its run); 0 when there is none.
pid_t LocalSshClient(const std::string& host, const std::string& word);
/// The same for this process's own client `program` ("ssh", "sftp"): an argument is `host`
/// and one holds `word`.
pid_t LocalClient(const std::string& program, const std::string& host, const std::string& word);

/// Solvers a test holds (SIGSTOP); they go on (SIGCONT) when released, at the latest when
/// the holder goes, so that a failed check leaves none held.
class CHeldSolvers
{
public:
    CHeldSolvers() = default;
    ~CHeldSolvers();
    CHeldSolvers(const CHeldSolvers&) = delete;
    CHeldSolvers& operator=(const CHeldSolvers&) = delete;
    /// False for a process id that names no single process or a process that cannot be held.
    [[nodiscard]] bool Hold(pid_t pid);
    void Release();

private:
    std::vector<pid_t> m_pids;
};

/// Writes `name` beside the sshd fixture's own configuration: the hosts `hosts` reach the
/// fixture's sshd, "deadhost" (first) a port where nobody listens, and a pattern entry ends it.
std::filesystem::path WriteServersConfig(const std::filesystem::path& fixture,
                                         const std::string& name,
                                         const std::vector<std::string>& hosts);

/// The server settings of a test: the given configuration and this build's starter, no local
/// slot; the settings before are put back at the end.
class CScopedServerSettings
{
public:
    explicit CScopedServerSettings(const std::filesystem::path& sshConfig);
    ~CScopedServerSettings();
    CScopedServerSettings(const CScopedServerSettings&) = delete;
    CScopedServerSettings& operator=(const CScopedServerSettings&) = delete;
    /// Points the search at another configuration.
    void UseConfig(const std::filesystem::path& sshConfig);

private:
    TSolverServerSettings m_previous;
};

} // namespace remote_test
