// Processes by fork and exec. The child waits on a socket before it runs the program, so that a
// start can be held; it reports a failure to run over a close-on-exec pipe, whose end of file
// means that the program runs. One reaper thread per process collects it when it ends.
#include "platform/CProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>

extern char** environ;

struct CProcess::TChild
{
    std::mutex mutex;
    std::condition_variable ended;
    pid_t pid = -1;
    bool held = true;     // waiting for the go before it runs the program
    bool stopped = false; // stopped by Suspend
    bool reaped = false;
    bool statusKnown = false;
    int status = 0;
};

namespace
{
// What the child reports when it cannot run the program.
enum EChildStage : int
{
    kStageRedirect = 1,
    kStageFolder = 2,
    kStageExec = 3,
};

struct TChildReport
{
    int stage;
    int error;
};

// Everything the child needs, prepared before the fork: after it only async-signal-safe
// calls are allowed, since other threads of the parent may hold the allocator's locks.
struct TChildSetup
{
    const char* program;
    char* const* argv;
    char* const* envp;
    const char* folder;
    int input, output, error;
    int gate, report;
    int keep[5]; // the descriptors above, ascending
    int keepCount;
};

CString ErrorText(int error)
{
    return CString(std::generic_category().message(error));
}

// Owns one descriptor.
class CFd
{
public:
    CFd() = default;
    explicit CFd(int fd) : m_fd(fd) {}
    ~CFd() { Close(); }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int Get() const { return m_fd; }
    void Reset(int fd)
    {
        Close();
        m_fd = fd;
    }
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void Close()
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// Keeps our descriptors above the three standard ones, so that setting up the child's
// standard handles can never overwrite one of them (a caller may have closed its stdin).
int AboveStandard(int fd)
{
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    close(fd);
    errno = error;
    return moved;
}

int OpenFile(const CString& path, int flags)
{
    return AboveStandard(open(path, flags | O_CLOEXEC, 0666));
}

[[noreturn]] void Report(int fd, int stage, int error)
{
    const TChildReport report{stage, error};
    ssize_t written;
    do
        written = write(fd, &report, sizeof report);
    while (written < 0 && errno == EINTR);
    _exit(127);
}

bool Redirect(int fd, int target)
{
    if (fd < 0)
        return true;
    return dup2(fd, target) == target;
}

void CloseRange(int first, int last)
{
    if (first > last)
        return;
    if (close_range(static_cast<unsigned>(first), static_cast<unsigned>(last), 0) == 0)
        return;
    // Kernels before 5.8: one by one.
    for (int fd = first; fd <= last; ++fd)
        close(fd);
}

// Closes every descriptor but the standard ones and those the child needs. Descriptors that
// the process inherited without close-on-exec never reach the program, and descriptors of
// processes that other threads start at the same time never linger in this one.
void CloseOthers(const TChildSetup& setup)
{
    int next = STDERR_FILENO + 1;
    for (int i = 0; i < setup.keepCount; ++i)
    {
        CloseRange(next, setup.keep[i] - 1);
        next = setup.keep[i] + 1;
    }
    CloseRange(next, INT_MAX);
}

// The child between fork and exec.
[[noreturn]] void RunChild(const TChildSetup& setup)
{
    // Handlers and ignored signals of the parent are not the program's business.
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP)
            sigaction(sig, &byDefault, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    CloseOthers(setup);

    // Its own session: keyboard signals of the caller's terminal do not reach it.
    setsid();

    // Held until the go; when the caller goes away instead, the program never runs.
    char go = 0;
    ssize_t got;
    do
        got = read(setup.gate, &go, 1);
    while (got < 0 && errno == EINTR);
    if (got != 1)
        _exit(127);

    if (!Redirect(setup.input, STDIN_FILENO) || !Redirect(setup.output, STDOUT_FILENO) ||
        !Redirect(setup.error, STDERR_FILENO))
        Report(setup.report, kStageRedirect, errno);
    if (setup.folder && chdir(setup.folder) != 0)
        Report(setup.report, kStageFolder, errno);
    execve(setup.program, setup.argv, setup.envp);
    Report(setup.report, kStageExec, errno);
}

// ---- Steps of a start, each before the fork ------------------------------------------------

CString CannotStart(const std::string& program, int error)
{
    return FormatString("Cannot start \"%s\": %s", program.c_str(), ErrorText(error).GetString());
}

// Sets `program` to the absolute path of the program file and answers why it cannot be
// started (empty when it can). The child changes its folder before exec, so a relative path
// is fixed here.
CString ResolveProgram(const CString& given, std::string& program)
{
    program = given.str();
    if (program.empty())
        return "No program given";
    if (program[0] != '/')
    {
        char folder[PATH_MAX];
        if (!getcwd(folder, sizeof folder))
            return CannotStart(program, errno);
        program = std::string(folder) + "/" + program;
    }
    struct stat info = {};
    if (stat(program.c_str(), &info) != 0)
        return CannotStart(program, errno);
    if (!S_ISREG(info.st_mode))
        return FormatString("Cannot start \"%s\": not a program file", program.c_str());
    if (access(program.c_str(), X_OK) != 0)
        return CannotStart(program, errno);
    return CString();
}

CString CheckEnvironmentNames(const std::vector<std::pair<CString, CString>>& environment)
{
    for (const auto& [name, value] : environment)
        if (name.IsEmpty() || name.Find('=') >= 0)
            return FormatString("Invalid environment variable name \"%s\"", name.GetString());
    return CString();
}

// The files that become the child's standard handles; -1 where it inherits the caller's.
struct TStandardFiles
{
    CFd input, output, error;
};

// Opens the files the start names (answers why one cannot be opened; empty when all are).
CString OpenStandardFiles(const TProcessStart& start, TStandardFiles& files)
{
    if (!start.inputFile.IsEmpty())
    {
        files.input.Reset(OpenFile(start.inputFile, O_RDONLY));
        if (files.input.Get() < 0)
            return FormatString("Cannot open the input file \"%s\": %s",
                                start.inputFile.GetString(), ErrorText(errno).GetString());
    }
    if (!start.outputFile.IsEmpty())
    {
        const int mode = start.appendOutput ? O_APPEND : O_TRUNC;
        files.output.Reset(OpenFile(start.outputFile, O_WRONLY | O_CREAT | mode));
        if (files.output.Get() < 0)
            return FormatString("Cannot open the output file \"%s\": %s",
                                start.outputFile.GetString(), ErrorText(errno).GetString());
    }
    if (!start.errorToOutput && !start.errorFile.IsEmpty())
    {
        files.error.Reset(OpenFile(start.errorFile, O_WRONLY | O_CREAT | O_TRUNC));
        if (files.error.Get() < 0)
            return FormatString("Cannot open the error file \"%s\": %s",
                                start.errorFile.GetString(), ErrorText(errno).GetString());
    }
    return CString();
}

// The caller's environment with the start's variables set: a variable the start names is
// replaced, and of a name given twice the last value counts.
std::vector<std::string> BuildEnvironment(const std::vector<std::pair<CString, CString>>& overrides)
{
    std::vector<std::string> environment;
    for (char** entry = environ; entry && *entry; ++entry)
    {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        bool replaced = false;
        for (const auto& [overrideName, value] : overrides)
            replaced = replaced || name == overrideName.str();
        if (!replaced)
            environment.emplace_back(text);
    }
    for (size_t i = 0; i < overrides.size(); ++i)
    {
        bool later = false;
        for (size_t j = i + 1; j < overrides.size(); ++j)
            later = later || overrides[j].first == overrides[i].first;
        if (!later)
            environment.push_back(overrides[i].first.str() + "=" + overrides[i].second.str());
    }
    return environment;
}

// Arguments and environment as the C arrays exec wants. The arrays point into the strings
// held here, so the object neither copies nor moves.
class CExecArrays
{
public:
    explicit CExecArrays(const TProcessStart& start)
        : m_arguments{start.program.str()}, m_environment(BuildEnvironment(start.environment))
    {
        for (const CString& argument : start.arguments)
            m_arguments.push_back(argument.str());
        for (std::string& argument : m_arguments)
            m_argv.push_back(argument.data());
        m_argv.push_back(nullptr);
        for (std::string& variable : m_environment)
            m_envp.push_back(variable.data());
        m_envp.push_back(nullptr);
    }
    CExecArrays(const CExecArrays&) = delete;
    CExecArrays& operator=(const CExecArrays&) = delete;

    char* const* Argv() const { return m_argv.data(); }
    char* const* Envp() const { return m_envp.data(); }

private:
    std::vector<std::string> m_arguments;
    std::vector<std::string> m_environment;
    std::vector<char*> m_argv;
    std::vector<char*> m_envp;
};

// The two channels between the caller and a held child: the gate socket that lets it go on,
// and the close-on-exec pipe on which it reports a failure to run the program.
struct TChannels
{
    CFd gateChild, gateParent, reportParent, reportChild;
};

// Opens both channels; 0, or the error number of the failure.
int OpenChannels(TChannels& channels)
{
    int gate[2], report[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gate) != 0)
        return errno;
    channels.gateChild.Reset(AboveStandard(gate[0]));
    channels.gateParent.Reset(AboveStandard(gate[1]));
    if (pipe2(report, O_CLOEXEC) != 0)
        return errno;
    channels.reportParent.Reset(AboveStandard(report[0]));
    channels.reportChild.Reset(AboveStandard(report[1]));
    if (channels.gateChild.Get() < 0 || channels.gateParent.Get() < 0 ||
        channels.reportParent.Get() < 0 || channels.reportChild.Get() < 0)
        return errno;
    return 0;
}

TChildSetup MakeChildSetup(const std::string& program, const CExecArrays& exec,
                           const std::string& folder, bool errorToOutput,
                           const TStandardFiles& files, const TChannels& channels)
{
    TChildSetup setup{
        program.c_str(),
        exec.Argv(),
        exec.Envp(),
        folder.empty() ? nullptr : folder.c_str(),
        files.input.Get(),
        files.output.Get(),
        errorToOutput ? files.output.Get() : files.error.Get(),
        channels.gateChild.Get(),
        channels.reportChild.Get(),
        {},
        0,
    };
    for (const int fd : {files.input.Get(), files.output.Get(), files.error.Get(),
                         channels.gateChild.Get(), channels.reportChild.Get()})
        if (fd >= 0)
            setup.keep[setup.keepCount++] = fd;
    std::sort(setup.keep, setup.keep + setup.keepCount);
    return setup;
}

// Forks the child, which runs RunChild; the pid, or -1 with the error in `forkError`.
pid_t ForkChild(const TChildSetup& setup, int& forkError)
{
    // No handler of ours may run in the child before it has reset them all.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t pid = fork();
    if (pid == 0)
        RunChild(setup);
    forkError = errno;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return pid;
}

// What a child's report of a failed run tells the caller.
CString ReportText(const TChildReport& report)
{
    const CString reason = ErrorText(report.error);
    switch (report.stage)
    {
    case kStageFolder:
        return FormatString("Cannot change to the folder of the process: %s", reason.GetString());
    case kStageRedirect:
        return FormatString("Cannot redirect the standard handles of the process: %s",
                            reason.GetString());
    default:
        return FormatString("Cannot run the program: %s", reason.GetString());
    }
}

} // namespace

// Waits for the end without collecting, then collects under the lock: while the lock is held
// and the process not collected, its id cannot be reused, so kill() never hits a stranger.
void CProcess::Reap(const std::shared_ptr<TChild>& child)
{
    siginfo_t info = {};
    while (waitid(P_PID, child->pid, &info, WEXITED | WNOWAIT) < 0 && errno == EINTR)
    {
    }
    const std::lock_guard lock(child->mutex);
    int status = 0;
    pid_t result;
    do
        result = waitpid(child->pid, &status, 0);
    while (result < 0 && errno == EINTR);
    // Someone else collected it (or children are ignored): the end is known, its code not.
    child->statusKnown = result == child->pid;
    child->status = status;
    child->reaped = true;
    child->held = false;
    child->stopped = false;
    child->ended.notify_all();
}

CProcess::CProcess() = default;

CProcess::~CProcess()
{
    Release();
}

bool CProcess::Fail(const CString& error)
{
    m_error = error;
    return false;
}

void CProcess::CloseGate()
{
    if (m_gate >= 0)
        close(m_gate);
    m_gate = -1;
    if (m_execStatus >= 0)
        close(m_execStatus);
    m_execStatus = -1;
}

void CProcess::Release()
{
    bool reaped = true;
    if (m_child)
    {
        const std::lock_guard lock(m_child->mutex);
        // Nobody can let a held process go on any more.
        if (m_child->held && !m_child->reaped)
            kill(m_child->pid, SIGKILL);
        reaped = m_child->reaped;
    }
    CloseGate();
    if (m_reaper.joinable())
    {
        if (reaped)
            m_reaper.join();
        else
            m_reaper.detach(); // collects the process whenever it ends; holds its own TChild
    }
    m_child.reset();
}

bool CProcess::Start(const TProcessStart& start)
{
    if (IsRunning())
        return Fail("A process is running already");
    Release();
    m_error.Empty();

    // The program first, so that a missing program leaves the output files alone.
    std::string program;
    if (CString problem = ResolveProgram(start.program, program); !problem.IsEmpty())
        return Fail(problem);
    if (CString problem = CheckEnvironmentNames(start.environment); !problem.IsEmpty())
        return Fail(problem);
    TStandardFiles files;
    if (CString problem = OpenStandardFiles(start, files); !problem.IsEmpty())
        return Fail(problem);
    const CExecArrays exec(start);
    TChannels channels;
    if (const int failure = OpenChannels(channels); failure != 0)
        return Fail(CannotStart(program, failure));

    const std::string folder = start.workingFolder.str();
    const TChildSetup setup =
        MakeChildSetup(program, exec, folder, start.errorToOutput, files, channels);
    int forkError = 0;
    const pid_t pid = ForkChild(setup, forkError);
    // The child's ends: the report pipe must have no writer left here, or its end of file
    // would never come.
    channels.gateChild.Close();
    channels.reportChild.Close();
    files.input.Close();
    files.output.Close();
    files.error.Close();
    if (pid < 0)
        return Fail(CannotStart(program, forkError));

    if (!StartReaper(pid, program))
        return false;
    m_gate = channels.gateParent.Release();
    m_execStatus = channels.reportParent.Release();
    if (!start.suspended)
        return Resume();
    return true;
}

bool CProcess::StartReaper(pid_t pid, const std::string& program)
{
    auto child = std::make_shared<TChild>();
    child->pid = pid;
    try
    {
        m_reaper = std::thread([child] { Reap(child); });
    }
    catch (const std::system_error& failure)
    {
        // Without a reaper the process could not be collected: it must not run.
        kill(pid, SIGKILL);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR)
        {
        }
        return Fail(FormatString("Cannot start \"%s\": %s", program.c_str(), failure.what()));
    }
    m_child = std::move(child);
    return true;
}

bool CProcess::Resume()
{
    if (!m_child)
        return Fail("No process was started");
    if (m_gate < 0)
    {
        // Continue after Suspend.
        const std::lock_guard lock(m_child->mutex);
        if (m_child->reaped)
            return Fail("The process has ended");
        if (m_child->stopped && kill(m_child->pid, SIGCONT) != 0)
            return Fail(
                FormatString("Cannot resume the process: %s", ErrorText(errno).GetString()));
        m_child->stopped = false;
        return true;
    }

    const char go = 1;
    ssize_t sent;
    do
        sent = send(m_gate, &go, 1, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    TChildReport report = {};
    ssize_t got = 0;
    if (sent == 1)
    {
        // End of file: exec closed the pipe, the program runs.
        do
            got = read(m_execStatus, &report, sizeof report);
        while (got < 0 && errno == EINTR);
    }
    CloseGate();
    {
        const std::lock_guard lock(m_child->mutex);
        m_child->held = false;
    }
    if (sent != 1)
    {
        static_cast<void>(Wait(INFINITE));
        return Fail("The process ended before it could run");
    }
    if (got != static_cast<ssize_t>(sizeof report))
        return true;

    static_cast<void>(Wait(INFINITE)); // the child ends right after its report
    return Fail(ReportText(report));
}

bool CProcess::Suspend()
{
    if (!m_child)
        return Fail("No process was started");
    const std::lock_guard lock(m_child->mutex);
    if (m_child->reaped)
        return Fail("The process has ended");
    if (m_child->held || m_child->stopped)
        return true;
    if (kill(m_child->pid, SIGSTOP) != 0)
        return Fail(FormatString("Cannot suspend the process: %s", ErrorText(errno).GetString()));
    // The signal is only queued by kill(); wait until the process has really stopped (or
    // ended), so that the caller can rely on it standing still. The report is left in place.
    siginfo_t info = {};
    while (waitid(P_PID, m_child->pid, &info, WSTOPPED | WEXITED | WNOWAIT) < 0 && errno == EINTR)
    {
    }
    m_child->stopped = info.si_code == CLD_STOPPED;
    return m_child->stopped;
}

bool CProcess::Wait(int timeoutMs)
{
    if (!m_child)
        return true;
    std::unique_lock lock(m_child->mutex);
    const auto ended = [this] { return m_child->reaped; };
    if (timeoutMs < 0)
    {
        m_child->ended.wait(lock, ended);
        return true;
    }
    return m_child->ended.wait_for(lock, WaitDuration(timeoutMs), ended);
}

bool CProcess::IsRunning() const
{
    if (!m_child)
        return false;
    const std::lock_guard lock(m_child->mutex);
    return !m_child->reaped;
}

std::string ProcessSignalName(int signal)
{
    if (const char* name = sigabbrev_np(signal))
        return std::string("SIG") + name;
    return "signal " + std::to_string(signal);
}

bool CProcess::Terminate()
{
    if (!m_child)
        return false;
    const std::lock_guard lock(m_child->mutex);
    if (m_child->reaped)
        return false;
    return kill(m_child->pid, SIGKILL) == 0;
}

CProcess::EState CProcess::GetState() const
{
    if (!m_child)
        return EState::NotStarted;
    const std::lock_guard lock(m_child->mutex);
    if (!m_child->reaped)
        return m_child->held || m_child->stopped ? EState::Suspended : EState::Running;
    if (m_child->statusKnown && WIFSIGNALED(m_child->status))
        return EState::Signalled;
    return EState::Exited;
}

int CProcess::GetExitCode() const
{
    if (!m_child)
        return -1;
    const std::lock_guard lock(m_child->mutex);
    if (m_child->reaped && m_child->statusKnown && WIFEXITED(m_child->status))
        return WEXITSTATUS(m_child->status);
    return -1;
}

int CProcess::GetTermSignal() const
{
    if (!m_child)
        return 0;
    const std::lock_guard lock(m_child->mutex);
    if (m_child->reaped && m_child->statusKnown && WIFSIGNALED(m_child->status))
        return WTERMSIG(m_child->status);
    return 0;
}

pid_t CProcess::GetProcessId() const
{
    return m_child ? m_child->pid : -1;
}
