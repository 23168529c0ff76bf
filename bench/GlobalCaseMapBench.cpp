// The optimiser's global case map: building a map of 100 points in 4 dimensions beside the
// same number of repulsion-energy evaluations alone, against the same stored points as the
// build had at each step. The goal: the build takes at most 1.2 times its energy evaluations.
#include "studies/CGlobalCaseMap.h"

#include "BenchFit.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kDimension = 4;
constexpr int kPoints = 100;

void Describe(CGlobalCaseMap& map)
{
    map.SetDimension(kDimension);
    for (int i = 0; i < kDimension; ++i)
        map.SetBounds(i, 0.0, 1.0 + i);
    map.SetIntegerFlag(kDimension - 1, 1);
    map.SetSeed(12345);
}

double g_buildSeconds = 0.0;
double g_energySeconds = 0.0;

void BM_BuildGlobalCaseMap(benchmark::State& state)
{
    long long evaluations = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        CGlobalCaseMap map(true);
        Describe(map);
        const double start = bench::ThreadSeconds();
        benchmark::DoNotOptimize(map.BuildGlobalCaseMap(kPoints));
        seconds += bench::ThreadSeconds() - start;
        evaluations = map.GetEnergyEvaluationCount();
    }
    g_buildSeconds = seconds / static_cast<double>(state.iterations());
    state.counters["energy evaluations"] = static_cast<double>(evaluations);
}
BENCHMARK(BM_BuildGlobalCaseMap)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MapEnergyAlone(benchmark::State& state)
{
    long long evaluations = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        // The same builder grows one point at a time outside the timing; before each point
        // its energy runs as often as placing that point needed.
        CGlobalCaseMap map(true);
        Describe(map);
        const double x[kDimension] = {0.13, 0.37, 0.61, 0.89};
        int stored = 0;
        std::vector<long long> counts;
        std::vector<CGlobalCaseMap> steps;
        state.PauseTiming();
        // The axial points take 2n of the count and are not stored.
        const int axial = 2 * kDimension;
        for (int placed = 0; placed < kPoints - axial; ++placed)
        {
            const long long before = map.GetEnergyEvaluationCount();
            steps.push_back(map);
            (void)map.BuildGlobalCaseMap(stored + 1 + axial);
            counts.push_back(map.GetEnergyEvaluationCount() - before);
            stored = static_cast<int>(map.GetStoredUnitPoints().size());
        }
        state.ResumeTiming();
        const double start = bench::ThreadSeconds();
        for (std::size_t i = 0; i < steps.size(); ++i)
            for (long long k = 0; k < counts[i]; ++k)
                benchmark::DoNotOptimize(steps[i].MapEnergy(x));
        seconds += bench::ThreadSeconds() - start;
        evaluations = 0;
        for (const long long count : counts)
            evaluations += count;
    }
    g_energySeconds = seconds / static_cast<double>(state.iterations());
    state.counters["energy evaluations"] = static_cast<double>(evaluations);
}
BENCHMARK(BM_MapEnergyAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The goal: build time / energy time at most 1.2.
void BM_BuildOverEnergy(benchmark::State& state)
{
    for (auto _ : state)
    {
    }
    if (!(g_energySeconds > 0.0) || !(g_buildSeconds > 0.0))
    {
        state.SkipWithError("both benchmarks must run first");
        return;
    }
    state.counters["ratio"] = g_buildSeconds / g_energySeconds;
    state.counters["build ms"] = g_buildSeconds * 1e3;
    state.counters["energy ms"] = g_energySeconds * 1e3;
}
BENCHMARK(BM_BuildOverEnergy)->Iterations(1);
} // namespace
