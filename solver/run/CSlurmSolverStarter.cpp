// The cluster back end: sinfo, squeue, sbatch, scontrol and scancel from the user's
// environment (SLURM_CONF names the cluster when it is not the system's).
#include "solver/run/CSlurmSolverStarter.h"

#include "solver/run/RemoteCommand.h"
#include "solver/run/SolverServerSettings.h"

#include "foundation/FileUtils.h"

#include "platform/CFileReplacement.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <pwd.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// Also sets the squeue timeout in Watch, ten times this or 10 s, so a run of 60 failed polls may
// last from about one minute to eleven.
constexpr int kPollMs = 1000;
/// Polls in a row that may fail (the controller restarting) before the run counts as lost.
constexpr int kFailedPollsAllowed = 60;
// Lies in the task folder: Start removes the old one and names it to sbatch, and JobEndCode falls
// back to it.
constexpr const char* kJobOutput = "starter.out";

// A user without a passwd entry gives the numeric id, which squeue's -u takes as well.
std::string UserName()
{
    const passwd* user = ::getpwuid(::getuid());
    return user ? user->pw_name : std::to_string(::getuid());
}

// The setting comes first, then HOME, then the current folder. Start makes a folder below it the
// job's working directory, so the node must see it under the same path.
std::string SharedFolder()
{
    const TSolverServerSettings settings = GetSolverServerSettings();
    if (!settings.slurmSharedFolder.IsEmpty())
        return settings.slurmSharedFolder.GetString();
    const char* home = std::getenv("HOME");
    return home ? home : ".";
}

// Blank text gives an empty string, which callers test for; the early return keeps npos out of the
// length sum.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

/// Copies `source` over `target` through a new file beside it, so that the target is either the
/// old file or the whole copy; false with `error` set when the copy failed.
bool CopyReplacing(const fs::path& source, const fs::path& target, std::error_code& error)
{
    int code = 0;
    if (CopyFileReplacing(source.c_str(), target.c_str(), code))
    {
        error.clear();
        return true;
    }
    // The code is read as an errno value, so that message() gives the system's text for it.
    error.assign(code, std::generic_category());
    return false;
}

} // namespace

CSlurmSolverStarter::CSlurmSolverStarter(const CString& node) : m_node(node) {}

// The watcher uses m_job, m_folder and the sink, so its thread must be over before they go. The
// join may wait for a command still under way.
CSlurmSolverStarter::~CSlurmSolverStarter()
{
    m_watch.RequestStop();
    m_watch.Join();
}

int CSlurmSolverStarter::Create(const CString& node, std::unique_ptr<ISolverStarter>& starter,
                                std::string& reason)
{
    const int timeout = GetSolverServerSettings().answerTimeoutMs;
    // Each line reads node, host, state: "n01|host1|idle" for node n01 gives the host "host1". If
    // several lines fit, the last one counts.
    const TRemoteCommandResult result =
        RunRemoteCommand("sinfo", {"-h", "-N", "-n", node, "-o", "%N|%n|%T"}, timeout);
    std::string host;
    for (const std::string& line : TextLines(result.output))
    {
        const auto bar = line.find('|');
        const auto bar2 = line.find('|', bar + 1);
        if (bar == std::string::npos || bar2 == std::string::npos || line.substr(0, bar) != node.GetString())
            continue;
        // The tests are on prefixes, so "drain" covers "drained" and "draining"; a '*' marks a
        // node that does not respond.
        const std::string state = line.substr(bar2 + 1);
        // A node that is down or taken out of service does not answer for the cluster.
        if (state.rfind("down", 0) == 0 || state.rfind("drain", 0) == 0 ||
            state.rfind("fail", 0) == 0 || state.find('*') != std::string::npos)
            continue;
        host = line.substr(bar + 1, bar2 - bar - 1);
    }
    if (!result.ran || result.exitCode != 0 || host.empty())
    {
        // Both cases return the same code; only the text tells a missing or unusable node from a
        // command that failed.
        reason = SolverServerErrorText(kServerErrorNoAnswer,
                                       result.ran && result.exitCode == 0
                                           ? "The cluster has no node \"" +
                                                 std::string(node.GetString()) + "\" in service."
                                           : CommandFailureText(result));
        return kServerErrorNoAnswer;
    }
    std::unique_ptr<CSlurmSolverStarter> made(new CSlurmSolverStarter(node));
    made->m_host = host;
    // One folder per node, such as /shared/SorvikTask/n01, keeps starters of different nodes from
    // overwriting each other's files. A folder left by an earlier run is no error and keeps its
    // contents.
    made->m_folder = (fs::path(SharedFolder()) / "SorvikTask" / node.GetString()).string();
    std::error_code error;
    fs::create_directories(made->m_folder, error);
    if (error)
    {
        reason = SolverServerErrorText(kServerErrorTransfer, made->m_folder + ": " + error.message());
        return kServerErrorTransfer;
    }
    starter = std::move(made);
    return 0;
}

int CSlurmSolverStarter::Start(const CString& solverName, const CString& runList,
                               const CString& output, int flags, ISolverEvents* sink)
{
    if (m_watch.IsRunning())
        return Fail(kServerErrorBusy, "a run of this starter is going on");
    // The earlier watcher has ended by itself; its thread is joined before m_watch starts another.
    m_watch.Join();
    const TSolverServerSettings settings = GetSolverServerSettings();
    const std::string jobOutput = m_folder + "/" + kJobOutput;
    std::error_code ignored;
    // An "end" line left from an earlier job would otherwise be read as this job's end code. A
    // file that isn't there is no failure.
    fs::remove(jobOutput, ignored);
    // sbatch puts the wrapped text into a shell script, so each text argument is quoted to stay
    // one word. With exec the starter takes the shell's place.
    const std::string command = "exec " + ShellQuoted(settings.starterProgram.GetString()) +
                                " start " + ShellQuoted(solverName.GetString()) + " " +
                                ShellQuoted(runList.GetString()) + " " +
                                ShellQuoted(output.GetString()) + " " + std::to_string(flags);
    const TRemoteCommandResult result = RunRemoteCommand(
        "sbatch",
        {"--parsable", "-w", m_node, "-N", "1", "-n", "1", "-D", m_folder.c_str(), "-J",
         ("sorvik-" + std::string(m_node.GetString())).c_str(), "-o", jobOutput.c_str(), "--wrap",
         command.c_str()},
        settings.answerTimeoutMs);
    // --parsable prints the job number, followed by ';' and the cluster's name if there is one:
    // "1234;main" becomes "1234". Anything but digits counts as a failed start.
    const std::string job = Trimmed(result.output.substr(0, result.output.find(';')));
    if (!result.ran || result.exitCode != 0 || job.empty() ||
        job.find_first_not_of("0123456789") != std::string::npos)
        return Fail(kServerErrorStart, CommandFailureText(result));
    // Both are set before the thread starts, because Watch reads them without a lock. Should the
    // thread fail to start, m_job still names the submitted job and Finish can cancel it.
    m_job = job;
    m_sink = sink;
    if (!m_watch.Start([this](CThread& thread) { Watch(thread); }))
        return Fail(kServerErrorStart, m_watch.GetFailure().GetString());
    return 0;
}

// Runs on m_watch's thread and tells the sink at most once. It leaves silently when a stop is
// asked for during the wait.
void CSlurmSolverStarter::Watch(CThread& thread)
{
    int failedPolls = 0;
    while (!thread.WaitForStop(kPollMs))
    {
        const TRemoteCommandResult result =
            RunRemoteCommand("squeue", {"-h", "-j", m_job.c_str(), "-o", "%T"}, kPollMs * 10);
        const std::string state = Trimmed(result.output);
        // A job that left the queue is unknown to squeue (an error) or listed in a final state.
        const bool unknown = result.ran && result.exitCode != 0 &&
                             result.error.find("Invalid job id") != std::string::npos;
        // Only failures in a row count, so an answer resets the counter. An empty or final state
        // such as "COMPLETED" falls through to the end below, as does an unknown job at once and
        // the 61st failure in a row.
        if (result.ran && result.exitCode == 0)
        {
            failedPolls = 0;
            if (state == "PENDING" || state == "RUNNING" || state == "CONFIGURING" ||
                state == "COMPLETING" || state == "SUSPENDED" || state == "REQUEUED" ||
                state == "RESIZING" || state == "STOPPED" || state == "SIGNALING")
                continue;
        }
        else if (!unknown && ++failedPolls <= kFailedPollsAllowed)
            continue;
        const int code = JobEndCode();
        // A stop may have come while scontrol was asked; the end is then not told. Finish joins
        // this thread, so the sink should leave calling it to another one.
        if (m_sink && !thread.IsStopRequested())
            m_sink->OnSolverEvent(code);
        return;
    }
}

// Splits the text at white space and takes the first word that starts with the key and '='.
// "JobId=12 JobState=COMPLETED" with "JobState" gives "COMPLETED"; a longer key with the same
// beginning does not match.
std::string CSlurmSolverStarter::JobField(const std::string& jobText, const std::string& key)
{
    std::istringstream in(jobText);
    std::string word;
    while (in >> word)
    {
        if (word.size() > key.size() && word.compare(0, key.size() + 1, key + "=") == 0)
            return word.substr(key.size() + 1);
    }
    return {};
}

int CSlurmSolverStarter::JobEndCode() const
{
    const TRemoteCommandResult result = RunRemoteCommand(
        "scontrol", {"show", "job", m_job.c_str()}, GetSolverServerSettings().answerTimeoutMs);
    if (!result.ran || result.exitCode != 0 || JobField(result.output, "JobState") != "COMPLETED")
        return 0;
    // The path scontrol reports goes first; the name given at the start serves when the field is
    // missing.
    std::string path = JobField(result.output, "StdOut");
    if (path.empty())
        path = m_folder + "/" + kJobOutput;
    std::ifstream file(path);
    std::string line;
    int code = 0;
    while (std::getline(file, line))
    {
        // The last such line wins: "end 3" gives 3. A file that can't be opened, or has no such
        // line, leaves 0.
        if (line.rfind("end ", 0) == 0)
            code = std::atoi(line.c_str() + 4);
    }
    return code;
}

// Free means that the node is idle and that no job of the user runs on it or waits for it. A
// question that fails counts as busy. Fail is called here for its text alone, and the result is 1
// or 0.
int CSlurmSolverStarter::IsBusy()
{
    const int timeout = GetSolverServerSettings().answerTimeoutMs;
    const TRemoteCommandResult node =
        RunRemoteCommand("sinfo", {"-h", "-N", "-n", m_node, "-o", "%T"}, timeout);
    if (!node.ran || node.exitCode != 0 || Trimmed(node.output) != "idle")
    {
        Fail(kServerErrorBusy, node.ran && node.exitCode == 0
                                   ? "the node is " + Trimmed(node.output)
                                   : CommandFailureText(node));
        return 1;
    }
    // The user's jobs with the nodes they run on and, while pending, the nodes they asked for.
    const TRemoteCommandResult jobs =
        RunRemoteCommand("squeue", {"-h", "-u", UserName().c_str(), "-o", "%N|%n"}, timeout);
    bool mine = false;
    for (std::string line : TextLines(jobs.output))
    {
        // Makes one list of both columns: the pending job's "|n01,n02" becomes ",n01,n02", whose
        // empty first name matches no node.
        std::replace(line.begin(), line.end(), '|', ',');
        std::istringstream nodes(line);
        std::string node;
        while (std::getline(nodes, node, ','))
            mine = mine || Trimmed(node) == m_node.GetString();
    }
    if (!jobs.ran || jobs.exitCode != 0 || mine)
    {
        Fail(kServerErrorBusy, jobs.ran && jobs.exitCode == 0 ? "a job of the user runs there"
                                                              : CommandFailureText(jobs));
        return 1;
    }
    return 0;
}

int CSlurmSolverStarter::Finish()
{
    // The watcher goes first: it reads m_job, which is cleared below, and no end is told once it
    // is joined.
    m_watch.RequestStop();
    m_watch.Join();
    // Nothing was submitted, or an earlier Finish has dealt with the job, so a repeated call does
    // nothing.
    if (m_job.empty())
        return 0;
    // A job whose end was lost with the controller must not go on holding the node.
    const TRemoteCommandResult result = RunRemoteCommand(
        "scancel", {m_job.c_str()}, GetSolverServerSettings().answerTimeoutMs);
    // Cleared whatever came of scancel, so the job is cancelled once. Only a command that did not
    // run is a failure; its exit code is ignored, as the job has often ended already.
    m_job.clear();
    if (!result.ran)
    {
        Fail(kServerErrorFinish, CommandFailureText(result));
        return -kServerErrorFinish;
    }
    return 0;
}

int CSlurmSolverStarter::GetServerName(CString& name)
{
    // The host name Create got from sinfo, which may differ from the node name in m_node.
    name = m_host.c_str();
    return 0;
}

CString CSlurmSolverStarter::GetTaskFolder() const
{
    // Has no separator at its end, so callers must add one before a file name.
    return m_folder.c_str();
}

int CSlurmSolverStarter::PutFiles(const std::vector<CString>& localPaths)
{
    // Files land under their bare names, so two paths with the same file name end in one file. The
    // first failure stops the loop, and files copied before it stay.
    for (const CString& path : localPaths)
    {
        std::error_code error;
        if (!CopyReplacing(path.GetString(),
                           fs::path(m_folder) / fs::path(path.GetString()).filename(), error))
            return Fail(kServerErrorTransfer, std::string(path.GetString()) + ": " + error.message());
    }
    return 0;
}

int CSlurmSolverStarter::WriteTaskFile(const CString& name, const std::string& bytes)
{
    CFileReplacement file((fs::path(m_folder) / name.GetString()).string());
    // Commit comes last, so it is reached only after the whole text was written.
    if (!file.IsOpen() || !file.Write(bytes) || !file.Commit())
        return Fail(kServerErrorTransfer, file.GetTarget() + ": " + file.GetCause());
    return 0;
}

int CSlurmSolverStarter::RemoveTaskFiles(const std::vector<CString>& names)
{
    return RemoveFilesIn(m_folder, names);
}

int CSlurmSolverStarter::GetFiles(const std::vector<CString>& names, const CString& localFolder)
{
    // Names keep their form on both sides. The first file missing or failing ends the fetch, with
    // those before it already in the local folder.
    for (const CString& name : names)
    {
        const fs::path source = fs::path(m_folder) / name.GetString();
        std::error_code error;
        if (!CopyReplacing(source, fs::path(localFolder.GetString()) / name.GetString(), error))
            return Fail(kServerErrorTransfer, source.string() + ": " + error.message());
    }
    return 0;
}
