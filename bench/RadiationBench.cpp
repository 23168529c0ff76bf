// The stand-in solver's radiation. View factors of about 10^4 patches in a card cage (ten
// boards across a box, each gap seeing only itself) by the exchange, beside the plainest
// all-pairs ray cast of the same patches (16 rays per pair, each against every board's box;
// rows sampled one in 50 and the time scaled up): the goal is at most a fifth of it. Then the
// radiosity solve of one outer iteration of those patches (temperatures moved a little from
// the last), beside one Jacobi sweep of the energy equation of a 10^6-cell grid: the goal is
// at most twice the sweep.
#include "external/solver/TEnergyEquation.h"
#include "external/solver/TRadiationExchange.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using namespace solver;

constexpr int kBoards = 10;

/// A box of 0.4 x 0.4 x 0.42 m in 1 cm cells with ten boards of one cell across it, their
/// faces cut into 2 cm patches, the box's faces too.
TBlockModel CardCage()
{
    TBlockModel model;
    const int n[3] = {40, 40, 42};
    for (int a = 0; a < 3; ++a)
        for (int i = 0; i <= n[a]; ++i)
            model.lines[a].push_back(0.01 * i);
    TMaterial air = TMaterial::Isotropic(0.026);
    air.fluid = true;
    TMaterial board = TMaterial::Isotropic(0.3);
    board.emissivity = 0.9;
    model.materials = {air, board};
    for (int b = 0; b < kBoards; ++b)
        model.Fill({{0, 0, 4 * b + 3}, {40, 40, 4 * b + 4}}, 1);
    model.ambient = 300.0;
    model.radiation.on = true;
    model.radiation.patchSize = 0.02;
    model.radiation.facePatchSize = 0.02;
    for (int face = 0; face < 6; ++face)
    {
        TPatch wall{static_cast<EFace>(face), model.All(), EPatchKind::Temperature, 290.0, 0.0};
        wall.emissivity = 0.8;
        model.patches.push_back(wall);
    }
    return model;
}

/// The card cage with what its exchange is built from.
struct TCage
{
    TBlockModel model = CardCage();
    TBlockGeometry geometry{model};
    TFacePlates plates{model};
};

std::vector<std::array<double, 6>> Boards()
{
    std::vector<std::array<double, 6>> boxes;
    for (int b = 0; b < kBoards; ++b)
        boxes.push_back({0.0, 0.0, 0.01 * (4 * b + 3), 0.4, 0.4, 0.01 * (4 * b + 4)});
    return boxes;
}

void ViewFactors(benchmark::State& state)
{
    const TCage cage;
    std::size_t count = 0, entries = 0;
    for (auto _ : state)
    {
        const TRadiationExchange exchange(cage.model, cage.geometry, cage.plates);
        count = exchange.Count();
        entries = exchange.PairCount();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["patches"] = static_cast<double>(count);
    state.counters["pairs_seen"] = static_cast<double>(entries);
}

void BruteForceViewFactors(benchmark::State& state)
{
    const TCage cage;
    const TRadiationExchange exchange(cage.model, cage.geometry, cage.plates);
    const std::vector<std::array<double, 6>> boxes = Boards();
    constexpr std::size_t kStep = 50;
    std::size_t seen = 0;
    for (auto _ : state)
    {
        seen = TRadiationExchange::BruteForcePairs(exchange.Surfaces(), boxes, 0, kStep);
        benchmark::DoNotOptimize(seen);
    }
    // The sampled rows stand for all of them.
    state.counters["scale"] = static_cast<double>(kStep);
    state.counters["pairs_seen_sampled"] = static_cast<double>(seen);
}

void RadiositySolve(benchmark::State& state)
{
    const TCage cage;
    TRadiationExchange exchange(cage.model, cage.geometry, cage.plates);
    std::vector<double> t(cage.model.CellCount(), 320.0), heat, centre;
    exchange.Update(t, cage.model.ambient, heat, centre);
    double shift = 0.0;
    for (auto _ : state)
    {
        // An outer iteration moves the temperatures a little.
        shift = shift > 0.0 ? -0.05 : 0.05;
        for (std::size_t c = 0; c < t.size(); c += 7)
            t[c] += shift;
        exchange.Update(t, cage.model.ambient, heat, centre);
        benchmark::DoNotOptimize(heat.data());
    }
    state.counters["patches"] = static_cast<double>(exchange.Count());
}

void EnergySweep(benchmark::State& state)
{
    TBlockModel model;
    for (int a = 0; a < 3; ++a)
        for (int i = 0; i <= 100; ++i)
            model.lines[a].push_back(0.001 * i);
    model.materials = {TMaterial::Isotropic(10.0)};
    model.patches = {{EFace::XLow, model.All(), EPatchKind::Temperature, 20.0, 0.0},
                     {EFace::XHigh, model.All(), EPatchKind::Temperature, 80.0, 0.0}};
    TEnergyEquation<float> equation(model);
    std::vector<float> x = equation.Start(), next(x.size());
    equation.Assemble(x, nullptr);
    for (auto _ : state)
    {
        JacobiSweep(equation.System(), x.data(), next.data());
        x.swap(next);
        benchmark::DoNotOptimize(x.data());
    }
}

} // namespace

BENCHMARK(ViewFactors)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BruteForceViewFactors)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(RadiositySolve)->Unit(benchmark::kMillisecond);
BENCHMARK(EnergySweep)->Unit(benchmark::kMillisecond);
