// The solver starter's commands. The task folder's lock file is held by a start for as long as
// its solver runs, so "busy" and a second start see the run, and the lock goes with the
// process however it ends. The pid file names the solver for "finish".
#include "external/solver-starter/SolverStarter.h"

#include "platform/CProcess.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace solver_starter
{
namespace
{

namespace fs = std::filesystem;

// Both file names are relative, so they resolve in the current folder: every command for one run
// has to be started in that run's task folder, or it looks at a different lock.
constexpr const char* kLockFile = "starter.lock";
constexpr const char* kPidFile = "starter.pid";
// LastStatusLine reads at most this many bytes from the end of the output, so its cost does not
// grow with the length of a run.
constexpr std::size_t kTailBytes = 1024;
constexpr const char* kUsage =
    "Usage: solver-starter COMMAND\n"
    "\n"
    "Starts and follows solver runs in the current folder (a run's task folder) on a solver\n"
    "server; the solver programs are looked for beside this program. Every command answers\n"
    "with one line; a line starting with \"failed\" says why a command could not be done.\n"
    "\n"
    "  name        print this computer's name\n"
    "  busy        print 1 while a run holds the folder, else 0\n"
    "  start SOLVER RUNLIST OUTPUT [FLAGS]\n"
    "              run the solver program SOLVER (\"Solver\" or \"Solver8\") with the run\n"
    "              list file RUNLIST on its input and its console output into OUTPUT; prints\n"
    "              \"started PID\", then \"end CODE\" once it has ended (FLAGS is accepted\n"
    "              and not used)\n"
    "  finish      end the solver of the run holding the folder\n"
    "  --help      show this text\n"
    "\n"
    "Exit codes: 0 done, 1 failed, 2 wrong usage, 3 the folder is busy.\n";

/// The task folder's lock: held while a start runs its solver.
class CFolderLock
{
public:
    // A flock belongs to the open file, and a descriptor inherited by another program would keep
    // it held. O_CLOEXEC closes this one on exec, so the lock ends with the starter. The file is
    // created when absent and stays behind afterwards; its mere existence means nothing.
    CFolderLock() : m_fd(::open(kLockFile, O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {}
    ~CFolderLock()
    {
        // Closing the descriptor releases the lock as well. It is negative when the open failed,
        // and then there is nothing to close.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time and drop the lock while the other
    // object still counts on it.
    CFolderLock(const CFolderLock&) = delete;
    CFolderLock& operator=(const CFolderLock&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    /// Takes the lock when nobody holds it.
    bool TryLock() { return m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0; }

private:
    int m_fd;
};

// Probes by trying to take the lock through a descriptor of its own. If that succeeds nobody held
// it, and the destructor gives it back on return. A lock file that cannot be opened counts as not
// held.
bool IsHeld()
{
    CFolderLock lock;
    return lock.IsOpen() && !lock.TryLock();
}

std::string Lower(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

int Name(std::FILE* out)
{
    // The zeroed buffer and the length of one less keep the last byte 0, so a name cut to fit is
    // still terminated.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
    {
        std::fprintf(out, "failed cannot read the computer's name: %s\n", std::strerror(errno));
        return kExitFailed;
    }
    std::fprintf(out, "%s\n", host);
    return kExitOk;
}

// Runs one solver from launch to end and returns only then. The local lock spans everything after
// the argument checks, so the pid file is written and removed while the folder is held. The exit
// code tells whether the command was carried out; how the run went is told only by the "end" line.
int Start(const std::vector<std::string>& args, const std::string& programFolder,
          std::FILE* out)
{
    // args[0] is the word "start" itself, hence 4 or 5 entries for 3 or 4 arguments. "start Solver
    // list" has 3 entries and is reported as 2 arguments.
    if (args.size() < 4 || args.size() > 5)
    {
        std::fprintf(out, "failed usage: start takes 3 or 4 arguments, not %zu: start SOLVER "
                          "RUNLIST OUTPUT [FLAGS]\n",
                     args.size() - 1);
        return kExitUsage;
    }
    // Looked up before the lock is taken, so a wrong solver name fails without touching the task
    // folder.
    const std::string program = FindSolverProgram(programFolder, args[1]);
    if (program.empty())
    {
        std::fprintf(out, "failed no solver program \"%s\" in %s\n", args[1].c_str(),
                     programFolder.c_str());
        return kExitFailed;
    }
    CFolderLock lock;
    if (!lock.IsOpen())
    {
        std::fprintf(out, "failed cannot open the task folder's lock: %s\n", std::strerror(errno));
        return kExitFailed;
    }
    if (!lock.TryLock())
    {
        std::fprintf(out, "failed busy: another run holds the task folder\n");
        return kExitBusy;
    }
    TProcessStart start;
    start.program = program.c_str();
    // The solver ends by itself when this starter is gone.
    start.arguments.push_back(("-p" + std::to_string(::getpid())).c_str());
    start.inputFile = args[2].c_str();
    start.outputFile = args[3].c_str();
    start.errorToOutput = true;
    CProcess solver;
    // A steady clock is not moved by changes of the system time. It is read before the launch, so
    // the launch counts in the run time.
    const auto begin = std::chrono::steady_clock::now();
    if (!solver.Start(start))
    {
        std::fprintf(out, "failed %s\n", solver.GetError().GetString());
        return kExitFailed;
    }
    {
        // The inner scope closes the stream, which flushes the number to disk before "started" is
        // printed; whoever reads that line can already use "finish".
        std::ofstream pid(kPidFile, std::ios::trunc);
        pid << solver.GetProcessId() << "\n";
    }
    std::fprintf(out, "started %d\n", static_cast<int>(solver.GetProcessId()));
    // Output to a pipe is buffered in full, so without this flush the line would appear only once
    // the solver had ended.
    std::fflush(out);
    (void)solver.Wait();
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - begin)
                             .count();
    std::error_code ignored;
    // Removed while the lock is still held, so the next start's pid file cannot be the one
    // deleted. The error code keeps a file already gone from throwing.
    fs::remove(kPidFile, ignored);
    // The console output is consulted only when the solver exited by itself. Any other state gives
    // 0, even if the last line reads as converged.
    const int code = solver.GetState() == CProcess::EState::Exited
                         ? EndCode(LastStatusLine(args[3]), ms)
                         : 0;
    std::fprintf(out, "end %d\n", code);
    std::fflush(out);
    return kExitOk;
}

int Finish(std::FILE* out)
{
    // Only a solver whose start still holds the folder is ended: once the lock is free the
    // pid file may name a process that is no longer ours.
    if (IsHeld())
    {
        std::ifstream file(kPidFile);
        long pid = 0;
        // A missing or empty pid file fails the read and nothing is signalled. The bound matters
        // because kill treats 0 as the caller's process group and -1 as every process it may
        // signal, while 1 is the init process.
        if (file >> pid && pid > 1)
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    // The answer is the same whether or not a solver was signalled. Removing the pid file is left
    // to the start that is waiting for the solver.
    std::fprintf(out, "0\n");
    return kExitOk;
}

} // namespace

std::string FindSolverProgram(const std::string& programFolder, std::string name)
{
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos)
        return {};
    // "solver.exe" has 10 characters and becomes "solver". A name that is just ".exe" is kept,
    // since dropping the ending would leave nothing.
    if (name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".exe")
        name.resize(name.size() - 4);
    std::error_code error;
    // With the error code a folder that cannot be read gives an empty loop, and so an empty
    // result, instead of an exception. The iteration order is unspecified: of two files differing
    // only in case, whichever comes first is taken.
    for (const fs::directory_entry& entry : fs::directory_iterator(programFolder, error))
    {
        if (Lower(entry.path().filename().string()) == Lower(name) &&
            entry.is_regular_file(error) && ::access(entry.path().c_str(), X_OK) == 0)
            return entry.path().string();
    }
    return {};
}

int EndCode(std::string_view statusLine, long long runTimeMs)
{
    // The match is exact, two blanks after the arrows included, and relies on LastStatusLine
    // having trimmed the ends.
    const bool converged = statusLine == ">>>>>  Case converged" ||
                           statusLine == ">>>>>  Assigned time was reached";
    if (!converged)
        return 0;
    // A converged run of 0 ms gives 1, and one too long for a 32-bit int gives 2147483647 instead
    // of wrapping.
    return static_cast<int>(std::clamp<long long>(runTimeMs, 1, 0x7fffffff));
}

std::string LastStatusLine(const std::string& outputPath)
{
    std::ifstream file(outputPath, std::ios::binary);
    if (!file)
        return {};
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // A file of 5000 bytes is read from 3976, a file of 300 bytes from 0. The window may open in
    // the middle of a line; that fragment counts only if no other non-blank line follows.
    const std::streamoff from = size > static_cast<std::streamoff>(kTailBytes)
                                    ? size - static_cast<std::streamoff>(kTailBytes)
                                    : 0;
    file.seekg(from);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    file.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    std::string last, line;
    auto take = [&]
    {
        // A line of blanks only leaves `last` as it was, so trailing empty lines, and the empty
        // one between \r and \n, do not hide the status.
        const auto first = line.find_first_not_of(" \t");
        if (first != std::string::npos)
            last = line.substr(first, line.find_last_not_of(" \t") - first + 1);
        line.clear();
    };
    for (const char c : tail)
    {
        if (c == '\r' || c == '\n' || c == '\x1a')
            take();
        else
            line += c;
    }
    // Takes in a final line that has no line end.
    take();
    return last;
}

int RunCommand(const std::vector<std::string>& args, const std::string& programFolder,
               std::FILE* out)
{
    const std::string command = args.empty() ? std::string() : args[0];
    if (command == "name" && args.size() == 1)
        return Name(out);
    if (command == "busy" && args.size() == 1)
    {
        std::fprintf(out, "%d\n", IsHeld() ? 1 : 0);
        return kExitOk;
    }
    // Passed on whatever the number of arguments, because Start counts them itself and names the
    // number in its answer.
    if (command == "start")
        return Start(args, programFolder, out);
    if (command == "finish" && args.size() == 1)
        return Finish(out);
    if ((command == "--help" || command == "-h" || command == "help") && args.size() == 1)
    {
        std::fputs(kUsage, out);
        return kExitOk;
    }
    // The line names what is wrong; the modeller reads the word after "failed".
    if (command.empty())
        std::fprintf(out, "failed usage: no command given; ");
    else if (command == "name" || command == "busy" || command == "finish")
        std::fprintf(out, "failed usage: \"%s\" takes no arguments; ", command.c_str());
    else
        std::fprintf(out, "failed usage: unknown command \"%s\"; ", command.c_str());
    std::fprintf(out, "solver-starter name | busy | start SOLVER RUNLIST OUTPUT [FLAGS] | "
                      "finish | --help\n");
    return kExitUsage;
}

} // namespace solver_starter
