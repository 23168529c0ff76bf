// The stand-in solver's linear solver against the plainest pass over the same system: steady
// conduction in a cube of n^3 cells with fixed temperatures on two faces, solved to a residual
// of 1e-6 of the start's, beside one Jacobi sweep over the same coefficients. The goals: the
// solve costs at most 250 sweeps, and its time per cell grows little from 10^5 to 10^6 cells.
#include "external/solver/TEnergyEquation.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

using namespace solver;

TBlockModel Cube(int cells)
{
    TBlockModel model;
    for (int axis = 0; axis < 3; ++axis)
        for (int i = 0; i <= cells; ++i)
            model.lines[axis].push_back(0.1 * i / cells);
    model.materials = {TMaterial::Isotropic(10.0)};
    model.patches = {{EFace::XLow, model.All(), EPatchKind::Temperature, 20.0, 0.0},
                     {EFace::XHigh, model.All(), EPatchKind::Temperature, 80.0, 0.0}};
    return model;
}

template <typename Real> void JacobiSweeps(benchmark::State& state)
{
    const TBlockModel model = Cube(static_cast<int>(state.range(0)));
    TEnergyEquation<Real> equation(model);
    std::vector<Real> x = equation.Start(), next(x.size());
    equation.Assemble(x, nullptr);
    for (auto _ : state)
    {
        JacobiSweep(equation.System(), x.data(), next.data());
        x.swap(next);
        benchmark::DoNotOptimize(x.data());
    }
    state.counters["ns_per_cell"] = benchmark::Counter(
        static_cast<double>(model.CellCount()) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <typename Real> void SolveToPrecision(benchmark::State& state)
{
    const TBlockModel model = Cube(static_cast<int>(state.range(0)));
    TEnergyEquation<Real> equation(model);
    const std::vector<Real> start = equation.Start();
    equation.Assemble(start, nullptr);
    TSolveStats stats;
    // As in an outer iteration: the solver and its storage stay, the levels are set up anew.
    TMultigridSolver<Real> linear;
    std::vector<Real> x = start;
    linear.Setup(equation.System());
    linear.Solve(x, 1e-6, 200); // the storage's first touch is not part of a solve
    for (auto _ : state)
    {
        x = start;
        linear.Setup(equation.System());
        stats = linear.Solve(x, 1e-6, 200);
        benchmark::DoNotOptimize(x.data());
    }
    if (!stats.converged)
        state.SkipWithError("not converged");
    state.counters["iterations"] = stats.iterations;
    state.counters["ns_per_cell"] = benchmark::Counter(
        static_cast<double>(model.CellCount()) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 46^3 = 97,336 and 100^3 = 1,000,000 cells.
BENCHMARK(JacobiSweeps<float>)->Arg(46)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(JacobiSweeps<double>)->Arg(46)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(SolveToPrecision<float>)->Arg(46)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(SolveToPrecision<double>)->Arg(46)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
