// The secure-shell back end. Every operation is one run of ssh or sftp with the configuration
// of the settings; the start's own connection stays open, its console in a local file that the
// watch thread reads when the connection ends.
#include "solver/run/CSshSolverStarter.h"

#include "solver/run/RemoteCommand.h"
#include "solver/run/SolverServerSettings.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// Runs a solver on another computer through ssh and sftp child processes. Create makes the task
// folder there and learns its absolute path and the computer's name, on which the later commands
// build. Start leaves one ssh running with its console in a local log, and the watch thread waits
// for that process and passes the end code to the sink. Busy checks, tidying up and file transfers
// are separate runs that block the caller. Finish joins the watch first, so it belongs after the
// end of a run.
constexpr int kStartAnswerMs = 30000;
constexpr int kPollMs = 100;
/// Why a batch was refused: a line end in a name would start an sftp command of its own.
constexpr const char* kControlCharacterName = "a file name holds a control character";

/// A private local folder for the files on their way up or down.
std::string MakeLocalTemp(const std::string& name)
{
    // mkdtemp writes the chosen name into the string itself and gives access to this user alone.
    // Only the folder is made, not the file named in the result; the caller later passes that
    // result to RemoveLocalTemp.
    std::string pattern = (fs::temp_directory_path() / "sorvik-ssh-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern + "/" + name;
}

void RemoveLocalTemp(const std::string& path)
{
    std::error_code ignored;
    // The whole parent folder goes, so the path must come from MakeLocalTemp. Empty means that
    // none was made.
    if (!path.empty())
        fs::remove_all(fs::path(path).parent_path(), ignored);
}

} // namespace

CSshSolverStarter::CSshSolverStarter(const CString& host) : m_host(host) {}

CSshSolverStarter::~CSshSolverStarter()
{
    // The stop is requested before the connection is ended, so that the watch does not take this
    // end for the run's and call a sink that may be gone. The join comes before the log and the
    // members that the watch uses go.
    m_watch.RequestStop();
    if (m_start.IsRunning())
        m_start.Terminate();
    m_watch.Join();
    RemoveLocalTemp(m_startLog);
}

std::vector<CString> CSshSolverStarter::SshArguments(const std::string& command,
                                                     bool keepInput) const
{
    const TSolverServerSettings settings = GetSolverServerSettings();
    std::vector<CString> args = {"-F", GetSshConfigPath(settings), "-o", "BatchMode=yes",
                                 "-o", "ConnectTimeout=10"};
    if (!keepInput)
        args.push_back("-n");
    // The host is one argument after "--": a name starting with "-" is no option.
    args.push_back("--");
    args.push_back(m_host);
    args.push_back(command.c_str());
    return args;
}

int CSshSolverStarter::Create(const CString& host, std::unique_ptr<ISolverStarter>& starter,
                              std::string& reason)
{
    std::unique_ptr<CSshSolverStarter> made(new CSshSolverStarter(host));
    const TSolverServerSettings settings = GetSolverServerSettings();
    // "$HOME" stays outside ShellQuoted so that the remote shell expands it; the host's name is
    // quoted, as it must be taken literally.
    const std::string folder = "\"$HOME\"/SorvikTask/" + ShellQuoted(host.GetString());
    made->m_starterLine = ShellQuoted(settings.starterProgram.GetString());
    // The output is read by position: pwd gives the first line, the starter's "name" the second.
    // With "&&" a failed step ends the chain and its exit code comes back.
    const std::string command = "mkdir -p " + folder + " && cd " + folder + " && pwd && " +
                                made->m_starterLine + " name";
    const TRemoteCommandResult result =
        RunRemoteCommand("ssh", made->SshArguments(command), settings.answerTimeoutMs);
    const std::vector<std::string> lines = TextLines(result.output);
    // ssh keeps 255 for its own errors and otherwise hands on the exit code of the remote command.
    // So 255 means no connection, and another code means that the server answered but a command
    // there failed.
    if (!result.ran || result.exitCode == 255)
    {
        reason = SolverServerErrorText(kServerErrorNoAnswer, CommandFailureText(result));
        return kServerErrorNoAnswer;
    }
    // Text that a login script prints ahead of pwd is caught here too, unless it starts with "/".
    if (result.exitCode != 0 || lines.size() < 2 || lines[0].empty() || lines[0][0] != '/')
    {
        reason = SolverServerErrorText(kServerErrorNoStarter, CommandFailureText(result));
        return kServerErrorNoStarter;
    }
    made->m_folder = lines[0];
    made->m_computer = lines[1];
    starter = std::move(made);
    return 0;
}

int CSshSolverStarter::Start(const CString& solverName, const CString& runList,
                             const CString& output, int flags, ISolverEvents* sink)
{
    // Both are asked, since the watch may still be telling the sink after the connection has
    // ended.
    if (m_start.IsRunning() || m_watch.IsRunning())
        return Fail(kServerErrorBusy, "a run of this starter is going on");
    // The earlier watch has ended but its thread must be joined before m_watch starts again; after
    // that nothing reads the old log and it can go.
    m_watch.Join();
    RemoveLocalTemp(m_startLog);
    m_startLog = MakeLocalTemp("start.log");
    if (m_startLog.empty())
        return Fail(kServerErrorStart, "cannot make a temporary folder");
    // "exec" puts the starter in the place of the remote shell. m_starterLine was quoted in Create
    // and is not quoted again.
    const std::string command = "cd " + ShellQuoted(m_folder) + " && exec " + m_starterLine +
                                " start " + ShellQuoted(solverName.GetString()) + " " +
                                ShellQuoted(runList.GetString()) + " " +
                                ShellQuoted(output.GetString()) + " " + std::to_string(flags);
    TProcessStart start;
    start.program = FindRemoteProgram("ssh");
    start.arguments = SshArguments(command);
    start.inputFile = "/dev/null";
    start.outputFile = m_startLog.c_str();
    // The errors of ssh itself land in the log too, where AwaitStarterAnswer finds them as the
    // reason of a failure.
    start.errorToOutput = true;
    if (!m_start.Start(start))
        return Fail(kServerErrorStart, m_start.GetError().GetString());
    // Holds the caller for up to about 30 seconds. On failure the connection is already ended and
    // waited for, and no watch was started.
    if (const int failed = AwaitStarterAnswer(m_start, m_startLog, kStartAnswerMs, kPollMs))
        return failed;
    // Set before the thread starts, as Watch reads it without a lock.
    m_sink = sink;
    if (!m_watch.Start([this](CThread& thread) { Watch(thread); }))
    {
        m_start.Terminate();
        return Fail(kServerErrorStart, m_watch.GetFailure().GetString());
    }
    return 0;
}

void CSshSolverStarter::Watch(CThread& thread)
{
    ReportStarterEnd(thread, m_start, m_startLog, kPollMs, m_sink);
}

int CSshSolverStarter::IsBusy()
{
    const TRemoteCommandResult result = RunRemoteCommand(
        "ssh", SshArguments("cd " + ShellQuoted(m_folder) + " && " + m_starterLine + " busy"),
        GetSolverServerSettings().answerTimeoutMs);
    const std::vector<std::string> lines = TextLines(result.output);
    // Only a clean "0" counts as idle. A lost connection, a failed command or another answer
    // counts as busy, so a server that cannot be asked is not given a run.
    if (result.ran && result.exitCode == 0 && !lines.empty() && lines[0] == "0")
        return 0;
    Fail(kServerErrorBusy, CommandFailureText(result));
    return 1;
}

int CSshSolverStarter::Finish()
{
    // No stop is requested here: this waits until the connection has ended by itself and the
    // sink's event, which runs on the watch thread, has returned.
    m_watch.Join();
    const TRemoteCommandResult result = RunRemoteCommand(
        "ssh", SshArguments("cd " + ShellQuoted(m_folder) + " && " + m_starterLine + " finish"),
        GetSolverServerSettings().answerTimeoutMs);
    if (!result.ran || result.exitCode != 0)
    {
        Fail(kServerErrorFinish, CommandFailureText(result));
        // Negative, unlike the other failures here, because the callers test for a result below
        // zero. GetErrorText drops the sign.
        return -kServerErrorFinish;
    }
    return 0;
}

int CSshSolverStarter::GetServerName(CString& name)
{
    name = m_computer.c_str();
    return 0;
}

CString CSshSolverStarter::GetTaskFolder() const
{
    return m_folder.c_str();
}

int CSshSolverStarter::Sftp(const std::string& batch)
{
    const std::string batchFile = MakeLocalTemp("batch.sftp");
    if (batchFile.empty())
        return Fail(kServerErrorTransfer, "cannot make a temporary folder");
    {
        // The inner block closes the file, so the batch is complete on disk before sftp opens it.
        std::ofstream file(batchFile, std::ios::binary);
        file << batch;
    }
    const TSolverServerSettings settings = GetSolverServerSettings();
    // One time limit covers the whole batch, hence four times that of a single answer.
    const TRemoteCommandResult result = RunRemoteCommand(
        "sftp",
        {"-F", GetSshConfigPath(settings), "-o", "BatchMode=yes", "-o", "ConnectTimeout=10", "-b",
         batchFile.c_str(), "--", m_host},
        settings.answerTimeoutMs * 4);
    RemoveLocalTemp(batchFile);
    // In batch mode sftp stops at the first failed command and exits with a code other than 0,
    // unless that command starts with "-". Success therefore means that every put, get and rename
    // was done.
    if (!result.ran || result.exitCode != 0)
        return Fail(kServerErrorTransfer, CommandFailureText(result));
    return 0;
}

int CSshSolverStarter::PutFiles(const std::vector<CString>& localPaths)
{
    // Each file goes up under a new name and is renamed over the old one: the server's reader
    // never finds a file half-written, and whatever stood there (a file of an earlier run, or
    // a pipe that nobody reads any more, on which a put would wait for ever) is replaced.
    std::string batch;
    for (const CString& path : localPaths)
    {
        // Only the last part of the local path counts: "/tmp/run/a.inp" goes up as "a.inp.part"
        // and becomes "a.inp" in the task folder. Two paths with the same last part would end up
        // in one file.
        const std::string target = m_folder + "/" + fs::path(path.GetString()).filename().string();
        if (!AppendSftpLine(batch, "put", {path.GetString(), target + ".part"}) ||
            !AppendSftpLine(batch, "rename", {target + ".part", target}))
            return Fail(kServerErrorTransfer, kControlCharacterName);
    }
    // The batch runs only once every name was accepted, so a refused name sends nothing. An empty
    // list makes no connection.
    return batch.empty() ? 0 : Sftp(batch);
}

int CSshSolverStarter::WriteTaskFile(const CString& name, const std::string& bytes)
{
    const std::string local = MakeLocalTemp(fs::path(name.GetString()).filename().string());
    if (local.empty())
        return Fail(kServerErrorTransfer, "cannot make a temporary folder");
    {
        std::ofstream file(local, std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The flush brings out write errors, such as a full disk, before a cut-off file could go
        // up.
        if (!file.flush())
        {
            RemoveLocalTemp(local);
            return Fail(kServerErrorTransfer, "cannot write a temporary file");
        }
    }
    // Up under a new name, then renamed over the old file: a reader on the server never finds
    // it half-written.
    const std::string target = m_folder + "/" + name.GetString();
    const std::string part = target + ".part";
    std::string batch;
    if (!AppendSftpLine(batch, "put", {local, part}) ||
        !AppendSftpLine(batch, "rename", {part, target}))
    {
        RemoveLocalTemp(local);
        return Fail(kServerErrorTransfer, kControlCharacterName);
    }
    const int result = Sftp(batch);
    RemoveLocalTemp(local);
    return result;
}

int CSshSolverStarter::RemoveTaskFiles(const std::vector<CString>& names)
{
    // "-rm": a file that is not there does not end the batch.
    std::string batch;
    for (const CString& name : names)
    {
        if (!AppendSftpLine(batch, "-rm",
                            {m_folder + "/" + fs::path(name.GetString()).filename().string()}))
            return Fail(kServerErrorTransfer, kControlCharacterName);
    }
    return batch.empty() ? 0 : Sftp(batch);
}

int CSshSolverStarter::GetFiles(const std::vector<CString>& names, const CString& localFolder)
{
    std::string batch;
    for (const CString& name : names)
    {
        const std::string local = (fs::path(localFolder.GetString()) / name.GetString()).string();
        if (!AppendSftpLine(batch, "get", {m_folder + "/" + name.GetString(), local + ".part"}))
            return Fail(kServerErrorTransfer, kControlCharacterName);
    }
    if (batch.empty())
        return 0;
    const int result = Sftp(batch);
    // Each copy takes its name only once all of them came down.
    int renamed = result;
    for (const CString& name : names)
    {
        const fs::path local = fs::path(localFolder.GetString()) / name.GetString();
        fs::path part = local;
        part += ".part";
        std::error_code error;
        // After a failed transfer the partial copies go and older local files stay as they were.
        // After a good one every file is tried: if the second of three cannot be renamed, the
        // third still is, and the first failure is what the caller gets.
        if (result != 0)
            fs::remove(part, error);
        else if (fs::rename(part, local, error); error && renamed == 0)
            renamed = Fail(kServerErrorTransfer, local.string() + ": " + error.message());
    }
    return renamed;
}
