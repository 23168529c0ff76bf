// The study's cases side by side: the same eight tiny heat cases of the stand-in solver (one
// solver thread each) through the starter program, on the study's road (a server taken per
// case, each case's transfers on a worker of its own), one after another on one local slot,
// and four at a time on four slots; with the sshd fixture of the remote tests (SORVIK_TEST_SSH set
// to its folder) also on srv1 alone and on srv1 and srv2. Goals: four slots take at most 0.35
// of one slot's wall time (on a machine with at least four free cores); two servers at most
// 0.6 of one.
#include "tests/remote/RemoteTestRun.h"

#include "solver/run/CServerCaseWorker.h"
#include "solver/run/SolverServerSettings.h"
#include "solver/run/SolverServers.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using namespace remote_test;

constexpr int kCases = 8;

/// Runs the eight cases over `servers`, one case per server at a time, as a study does: an
/// idle server is taken for each case, and the case's worker removes the earlier results,
/// puts the files up, starts the solver and brings the results back while this thread goes on
/// to the other servers. False when a case could not go up, start or come back.
bool RunCases(const std::vector<CString>& servers, const fs::path& local)
{
    struct TSlot
    {
        std::unique_ptr<ISolverStarter> starter;
        std::unique_ptr<CServerCaseWorker> worker;
        fs::path folder;
    };
    std::mutex mutex;
    std::condition_variable told;
    std::vector<TSlot> slots(servers.size());
    const std::vector<CString> files = WriteTinyHeatCase(local);
    for (std::size_t s = 0; s < servers.size(); ++s)
    {
        slots[s].folder = local / ("server-" + std::to_string(s));
        fs::create_directories(slots[s].folder);
    }
    std::size_t next = 0;
    int done = 0;
    while (done < kCases)
    {
        for (std::size_t s = 0; s < servers.size(); ++s)
        {
            TSlot& slot = slots[s];
            if (slot.worker)
            {
                if (!slot.worker->IsDone())
                    continue;
                const CServerCaseWorker::TOutcome outcome = slot.worker->GetOutcome();
                slot.worker.reset();
                slot.starter.reset();
                if (!outcome.started || !fs::exists(slot.folder / "output.dat"))
                    return false;
                ++done;
            }
            if (next >= static_cast<std::size_t>(kCases))
                continue;
            int count = 1;
            std::vector<std::unique_ptr<ISolverStarter>> starters;
            std::vector<CString> names;
            (void)AssignIdleServers({servers[s]}, count, starters, names);
            if (starters.empty())
                return false;
            slot.starter = std::move(starters.front());
            const fs::path runList = slot.folder / "batch.dat";
            {
                std::ofstream file(runList, std::ios::binary);
                file << RunListIn(slot.starter->GetTaskFolder().str());
            }
            CServerCaseWorker::TCase work;
            work.stale = {"output.dat", "task.fld", "task.plt", "task.lst"};
            work.up = files;
            work.up.push_back(runList.c_str());
            work.solver = "solver.exe";
            work.runList = "batch.dat";
            work.output = "output.dat";
            work.results = work.stale;
            work.localFolder = (slot.folder.string() + "/").c_str();
            slot.worker = std::make_unique<CServerCaseWorker>(*slot.starter);
            std::string failure;
            if (!slot.worker->Begin(
                    std::move(work),
                    [&]
                    {
                        std::lock_guard lock(mutex);
                        told.notify_all();
                    },
                    failure))
                return false;
            ++next;
        }
        std::unique_lock lock(mutex);
        told.wait_for(lock, std::chrono::milliseconds(5));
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
