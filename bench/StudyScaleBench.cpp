// The study's cases side by side: the same eight tiny heat cases of the stand-in solver (one
// solver thread each) through the starter program, one after another on one local slot, and
// four at a time on four slots; with the sshd fixture of the remote tests (SORVIK_TEST_SSH set
// to its folder) also on srv1 alone and on srv1 and srv2. Goals: four slots take at most 0.35
// of one slot's wall time (on a machine with at least four free cores); two servers at most
// 0.6 of one.
#include "tests/remote/RemoteTestRun.h"

#include "solver/run/SolverServerSettings.h"
#include "solver/run/SolverServers.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using namespace remote_test;

constexpr int kCases = 8;

/// Runs the eight cases over `servers`, one case per server at a time; false when a case
/// could not go up, start or end.
bool RunCases(const std::vector<CString>& servers, const fs::path& local)
{
    std::size_t next = 0;
    int done = 0;
    struct TRunning
    {
        std::unique_ptr<ISolverStarter> starter;
        std::unique_ptr<CEndSink> sink;
    };
    std::vector<TRunning> running(servers.size());
    const std::vector<CString> files = WriteTinyHeatCase(local);
    while (done < kCases)
    {
        for (std::size_t s = 0; s < servers.size(); ++s)
        {
            TRunning& slot = running[s];
            if (slot.sink)
            {
                if (!slot.sink->WaitForEnd(0))
                    continue;
                (void)slot.starter->Finish();
                slot.sink.reset();
                ++done;
            }
            if (next >= static_cast<std::size_t>(kCases))
                continue;
            if (!slot.starter)
            {
                std::string reason;
                if (CreateRemoteSolverStarter(servers[s], slot.starter, &reason) != 0)
                    return false;
            }
            const std::string folder = slot.starter->GetTaskFolder().str();
            if (slot.starter->PutFiles(files) != 0 ||
                slot.starter->WriteTaskFile("batch.dat", RunListIn(folder)) != 0)
                return false;
            slot.sink = std::make_unique<CEndSink>();
            if (slot.starter->Start("solver.exe", "batch.dat", "output.dat", 1, slot.sink.get()) != 0)
                return false;
            ++next;
        }
        ::usleep(5000);
    }
    return true;
}

void RunOver(benchmark::State& state, const std::vector<CString>& servers,
             const TSolverServerSettings& settings)
{
    const TSolverServerSettings previous = GetSolverServerSettings();
    SetSolverServerSettings(settings);
    const fs::path local = fs::temp_directory_path() / ("study-scale-" + std::to_string(::getpid()));
    fs::create_directories(local);
    for (auto _ : state)
    {
        if (!RunCases(servers, local))
        {
            state.SkipWithError("a case could not run");
            break;
        }
    }
    state.counters["cases"] = kCases;
    SetSolverServerSettings(previous);
    std::error_code ignored;
    fs::remove_all(local, ignored);
    if (!settings.localTaskFolder.IsEmpty())
        fs::remove_all(settings.localTaskFolder.str(), ignored);
}

TSolverServerSettings SlotSettings(int slots)
{
    TSolverServerSettings settings;
    settings.localSlots = slots;
    settings.solverThreads = 1;
    settings.localStarterProgram = SORVIK_STARTER_PROGRAM;
    settings.localTaskFolder =
        (fs::temp_directory_path() / ("study-scale-slots-" + std::to_string(::getpid()))).c_str();
    return settings;
}

void BM_EightCasesOnLocalSlots(benchmark::State& state)
{
    const int slots = static_cast<int>(state.range(0));
    std::vector<CString> servers;
    for (int i = 1; i <= slots; ++i)
        servers.push_back(("local:" + std::to_string(i)).c_str());
    RunOver(state, servers, SlotSettings(slots));
}
BENCHMARK(BM_EightCasesOnLocalSlots)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EightCasesOnSshServers(benchmark::State& state)
{
    const char* fixture = std::getenv("SORVIK_TEST_SSH");
    if (!fixture || !*fixture)
    {
        state.SkipWithError("no sshd fixture (SORVIK_TEST_SSH)");
        for (auto _ : state)
        {
        }
        return;
    }
    TSolverServerSettings settings;
    settings.sshConfig = WriteServersConfig(fixture, "bench_config", {"srv1", "srv2"}).c_str();
    settings.starterProgram = SORVIK_STARTER_PROGRAM;
    settings.localSlots = 0;
    std::vector<CString> servers = {"ssh:srv1"};
    if (state.range(0) == 2)
        servers.push_back("ssh:srv2");
    RunOver(state, servers, settings);
}
BENCHMARK(BM_EightCasesOnSshServers)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
