// Start-up beside the least toolkit program, in time and in memory.
//
// Time: how long "sorvik --version" takes beside the least toolkit program's "--version": both
// answer before the toolkit starts, so the difference is what loading the modeller costs (its
// libraries, their relocations, its static set-up). Each iteration starts the two programs one
// after the other, so a busy machine slows both alike; the counters give both times and their
// ratio, in wall-clock time and in processor time (user + system, steadier when the machine
// is loaded). The goal is a ratio of at most 1.3.
//
// Memory: both programs start on the display (run the benchmark under xvfb-run), and three
// seconds later their resident set (VmRSS) and proportional set (Pss, which shares the pages
// of common libraries out among the processes using them) are read from /proc; then they are
// asked to end. The modeller starts without a project and with the sample project its
// command-file mode writes. Each start gets a fresh home and configuration folder, so that
// neither a profile nor a last project of the user's changes the figures.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
struct TRunCost
{
    double wallSeconds = 0;
    double cpuSeconds = 0;
};

double Seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

/// Starts `program --version` with its output thrown away and waits for it.
TRunCost RunVersion(const char* program)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* const argv[] = {const_cast<char*>(program), const_cast<char*>("--version"), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        throw std::runtime_error(std::string("cannot start ") + program);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(std::string(program) + " --version failed");
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    return {wall.count(), Seconds(usage.ru_utime) + Seconds(usage.ru_stime)};
}

void BM_VersionBesideMinimalToolkitProgram(benchmark::State& state)
{
    TRunCost sorvik;
    TRunCost minimal;
    for (auto _ : state)
    {
        const TRunCost m = RunVersion(SORVIK_MINIMAL_WX_PROGRAM);
        const TRunCost s = RunVersion(SORVIK_PROGRAM);
        minimal.wallSeconds += m.wallSeconds;
        minimal.cpuSeconds += m.cpuSeconds;
        sorvik.wallSeconds += s.wallSeconds;
        sorvik.cpuSeconds += s.cpuSeconds;
        state.SetIterationTime(s.wallSeconds);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["sorvik_ms"] = sorvik.wallSeconds / runs * 1e3;
    state.counters["minimal_ms"] = minimal.wallSeconds / runs * 1e3;
    state.counters["wall_ratio"] = sorvik.wallSeconds / minimal.wallSeconds;
    state.counters["sorvik_cpu_ms"] = sorvik.cpuSeconds / runs * 1e3;
    state.counters["minimal_cpu_ms"] = minimal.cpuSeconds / runs * 1e3;
    state.counters["cpu_ratio"] = sorvik.cpuSeconds / minimal.cpuSeconds;
}
BENCHMARK(BM_VersionBesideMinimalToolkitProgram)
    ->UseManualTime()
    ->MinTime(5.0)
    ->Unit(benchmark::kMillisecond);

/// The time after start at which the memory is read.
constexpr std::chrono::seconds kSettleTime{3};

struct TResident
{
    double rssKiB = 0;
    double pssKiB = 0;
};

/// The value in kB of the line starting with `key` in a /proc file; -1 without one.
double ReadProcKiB(const std::string& path, const std::string& key)
{
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::strtod(line.c_str() + key.size(), nullptr);
    return -1;
}

/// A temporary folder removed with the object.
class CTempFolder
{
public:
    CTempFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "startup-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        m_path = pattern;
    }
    ~CTempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// This process's environment with the home and the per-user folders moved into `home`.
std::vector<std::string> EnvironmentWithHome(const std::filesystem::path& home)
{
    const std::string moved[] = {"HOME=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=", "XDG_DATA_HOME="};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
    {
        const std::string text(*entry);
        bool replaced = false;
        for (const std::string& key : moved)
            replaced = replaced || text.compare(0, key.size(), key) == 0;
        if (!replaced)
            environment.push_back(text);
    }
    environment.push_back("HOME=" + home.string());
    environment.push_back("XDG_CONFIG_HOME=" + (home / ".config").string());
    environment.push_back("XDG_CACHE_HOME=" + (home / ".cache").string());
    environment.push_back("XDG_DATA_HOME=" + (home / ".local/share").string());
    return environment;
}

/// Starts `arguments` (the program first) in `folder` with `environment` and its output thrown
/// away.
pid_t Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const std::filesystem::path& folder)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        throw std::runtime_error("cannot start " + arguments[0]);
    return pid;
}

/// Asks the process to end and waits for it; one that does not end in ten seconds is killed.
void Stop(pid_t pid)
{
    ::kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100; ++i)
    {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
}

/// Starts the program on the display with a fresh home and reads its memory after the
/// settling time.
TResident MeasureResident(const std::vector<std::string>& arguments)
{
    const CTempFolder home;
    const pid_t pid = Start(arguments, EnvironmentWithHome(home.Path()), home.Path());
    std::this_thread::sleep_for(kSettleTime);
    const std::string proc = "/proc/" + std::to_string(pid);
    const TResident resident{ReadProcKiB(proc + "/status", "VmRSS:"),
                             ReadProcKiB(proc + "/smaps_rollup", "Pss:")};
    int status = 0;
    const bool ended = ::waitpid(pid, &status, WNOHANG) == pid;
    if (!ended)
        Stop(pid);
    if (ended || resident.rssKiB <= 0 || resident.pssKiB <= 0)
        throw std::runtime_error(arguments[0] + " ended before its memory was read");
    return resident;
}

/// Writes the sample project of the command-file mode into `folder`; its path.
std::filesystem::path MakeSampleProject(const std::filesystem::path& folder)
{
    std::ofstream(folder / "commands.txt") << "sample\n";
    const pid_t pid =
        Start({SORVIK_PROGRAM, "-c", "commands.txt"}, EnvironmentWithHome(folder), folder);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the command-file mode did not write the sample project");
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".hcc")
            return entry.path();
    throw std::runtime_error("the command-file mode wrote no project");
}

/// Argument 0: the modeller without a project; 1: with the sample project.
void BM_ResidentBesideMinimalToolkitProgram(benchmark::State& state)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
    {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    try
    {
        std::vector<std::string> sorvik = {SORVIK_PROGRAM};
        const CTempFolder projectFolder;
        if (state.range(0) == 1)
            sorvik.push_back(MakeSampleProject(projectFolder.Path()).string());
        TResident modeller;
        TResident minimal;
        for (auto _ : state)
        {
            const auto start = std::chrono::steady_clock::now();
            const TResident m = MeasureResident({SORVIK_MINIMAL_WX_PROGRAM});
            const TResident s = MeasureResident(sorvik);
            modeller.rssKiB += s.rssKiB;
            modeller.pssKiB += s.pssKiB;
            minimal.rssKiB += m.rssKiB;
            minimal.pssKiB += m.pssKiB;
            const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
            state.SetIterationTime(wall.count());
        }
        const double runs = static_cast<double>(state.iterations()) * 1024;
        state.counters["sorvik_rss_MiB"] = modeller.rssKiB / runs;
        state.counters["minimal_rss_MiB"] = minimal.rssKiB / runs;
        state.counters["rss_ratio"] = modeller.rssKiB / minimal.rssKiB;
        state.counters["sorvik_pss_MiB"] = modeller.pssKiB / runs;
        state.counters["minimal_pss_MiB"] = minimal.pssKiB / runs;
        state.counters["pss_ratio"] = modeller.pssKiB / minimal.pssKiB;
    }
    catch (const std::exception& error)
    {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_ResidentBesideMinimalToolkitProgram)
    ->ArgName("project")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kSecond);
} // namespace
