// How long "sorvik --version" takes beside the least toolkit program's "--version": both
// answer before the toolkit starts, so the difference is what loading the modeller costs (its
// libraries, their relocations, its static set-up). Each iteration starts the two programs one
// after the other, so a busy machine slows both alike; the counters give both times and their
// ratio, in wall-clock time and in processor time (user + system, steadier when the machine
// is loaded). The goal is a ratio of at most 1.3.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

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
} // namespace
