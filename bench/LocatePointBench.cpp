// Point location must cost one bisection per axis and grid level: the time per query may grow
// with the logarithm of the number of lines only. Root grids of 10^2 and 10^5 unevenly spaced
// lines per axis (log2 grows from about 7 to 17, so the goal is at most 3x per query from the
// small grid to the large one), beside a linear scan over the small grid's lines as a floor.
#include "viewer/fields/CGrid.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

std::uint32_t Next(std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

std::unique_ptr<CGrid> MakeRoot(int lines)
{
    std::uint32_t state = 4711;
    std::vector<double> x(static_cast<std::size_t>(lines));
    double at = 0.0;
    for (double& v : x)
    {
        v = at;
        at += 0.5 + (Next(state) % 1000) / 1000.0; // gaps of 0.5 to 1.5
    }
    auto grid = std::make_unique<CGrid>();
    for (int axis = 0; axis < 3; ++axis)
        if (!grid->SetAxis(axis, TArray1D(x)))
            return nullptr;
    return grid;
}

std::vector<TPoint3D> MakePoints(const CGrid& grid, int count)
{
    std::uint32_t state = 99;
    std::vector<TPoint3D> points(static_cast<std::size_t>(count));
    for (TPoint3D& p : points)
        for (int axis = 0; axis < 3; ++axis)
        {
            const double u = (Next(state) % 1000000) / 1000000.0;
            p[axis] =
                grid.GetBoxMin()[axis] + u * (grid.GetBoxMax()[axis] - grid.GetBoxMin()[axis]);
        }
    return points;
}

void BM_LocatePoint(benchmark::State& state)
{
    const auto grid = MakeRoot(static_cast<int>(state.range(0)));
    const std::vector<TPoint3D> points = MakePoints(*grid, 4096);
    std::size_t i = 0;
    for (auto _ : state)
    {
        CGridLocation location;
        location.Reset();
        benchmark::DoNotOptimize(grid->LocatePoint(points[i++ & 4095], location, true));
        benchmark::DoNotOptimize(location);
    }
}
BENCHMARK(BM_LocatePoint)->Arg(100)->Arg(100000);

// The same location by walking the lines of each axis from the start.
void BM_LinearScan(benchmark::State& state)
{
    const auto grid = MakeRoot(static_cast<int>(state.range(0)));
    const std::vector<TPoint3D> points = MakePoints(*grid, 4096);
    std::size_t i = 0;
    for (auto _ : state)
    {
        const TPoint3D& p = points[i++ & 4095];
        int cells[3];
        for (int axis = 0; axis < 3; ++axis)
        {
            const TArray1D& lines = grid->GetAxis(axis);
            int c = 0;
            while (c + 2 < lines.GetCount() && lines[c + 1] <= p[axis])
                ++c;
            cells[axis] = c;
        }
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(BM_LinearScan)->Arg(100);

} // namespace
