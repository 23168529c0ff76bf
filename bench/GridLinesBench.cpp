// The automatic distribution and smoothing of the grid lines of one axis must scale linearly
// with the number of lines: the distribution counts cells in up to a hundred bisection passes
// over the axis and then merges the new lines in once, and smoothing is one pass each way.
// Axes of 10^4 to 10^6 anchor lines; a summary fits the exponent of the time over the number
// of lines the axis ends with, which should stay close to 1 (a flat cost per line).
#include "BenchFit.h"

#include "grid/approximation/CAnchorGridNode.h"
#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CGridNodesArray.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace
{
/// An axis of `count` anchor lines (a fixed sequence). The gaps follow a power law (1/u for u
/// even in (0, 1]), as objects of all sizes do: at every size some hundreds of cells are long
/// against the axis, so the bisection for the base step runs its course instead of stopping
/// at a bracket whose ends give the same count.
void FillAxis(CGridNodesArray& axis, std::int64_t count)
{
    std::uint32_t state = 12345;
    double x = 0.0;
    for (std::int64_t i = 0; i < count; ++i)
    {
        axis.InsertAt(axis.GetCount(), std::make_unique<CAnchorGridNode>(x));
        state = state * 1664525u + 1013904223u;
        x += 1.0 / ((1.0 + (state >> 8)) / double(1u << 24));
    }
}

void BM_DistributeAndSmooth(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    TGridAxisDistrib distrib;
    distrib.ChangeFactor = 1.2;
    distrib.CellSize = static_cast<double>(count + 2000); // some thousand lines more
    std::int64_t lines = 0;
    double total = 0;
    for (auto _ : state)
    {
        CGridNodesArray axis(nullptr, 0);
        FillAxis(axis, count);
        const double start = bench::ThreadSeconds();
        axis.DistributeLines(distrib, true);
        axis.Smooth(0.5, true, true);
        axis.Smooth(0.5, false, false);
        lines = axis.GetCount();
        benchmark::DoNotOptimize(lines);
        const double took = bench::ThreadSeconds() - start;
        state.SetIterationTime(took);
        total += took;
        // The lines are freed outside the measured part.
        axis.Clear();
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["ns/line"] =
        lines > 0 ? total * 1e9 / static_cast<double>(state.iterations()) / lines : 0.0;
    state.SetComplexityN(count);
    if (state.iterations() > 0)
        bench::CRunRecord::Get().AddTime("lines", static_cast<double>(lines),
                                         total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DistributeAndSmooth)
    ->Arg(10000)
    ->Arg(31623)
    ->Arg(100000)
    ->Arg(316228)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_DistributeAndSmoothExponent(benchmark::State& state)
{
    bench::ReportExponent(state, "lines");
}
BENCHMARK(BM_DistributeAndSmoothExponent)->Iterations(1);
} // namespace
