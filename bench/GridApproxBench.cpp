// The approximation of a model on its solver grid and the generation of the grid's lines must
// grow as n log n with the number of boxes: 10^4 and 10^5 boxes side by side, and a summary
// with the ratio of their times, which should stay at 15 or below. One iteration preprocesses
// the model, approximates it, sets up the grid (its anchor lines) and generates the lines.
#include "BenchFit.h"

#include "grid/CObjectGridFactory.h"
#include "grid/approximation/CApproxContainer.h"
#include "grid/lines/CSolverGrid.h"

#include "check/CPreprocModelData.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "platform/TRegistry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace
{
/// A package holding `count` blocks, one per cell of a cubic lattice of unit cells. Offsets
/// and sizes come from a few values, so that the faces fall on a few planes per cell, as the
/// parts of real equipment line up.
ObjRefHolder<CPackageObj> MakeModel(std::int64_t count)
{
    const auto side = static_cast<std::int64_t>(std::ceil(std::cbrt(static_cast<double>(count))));
    ObjRefHolder<CPackageObj> package(new CPackageObj);
    const double length = static_cast<double>(side);
    package->Build({length, length, length});
    std::uint32_t state = 12345;
    const auto next = [&state](int values)
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(values));
    };
    for (std::int64_t i = 0; i < count; ++i)
    {
        const TPoint3D cell(static_cast<double>(i % side),
                            static_cast<double>((i / side) % side),
                            static_cast<double>(i / (side * side)));
        ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, GEOM_BOX);
        block->GetGeometry()->SetSize({0.3 + 0.1 * next(3), 0.3 + 0.1 * next(3), 0.4});
        block->SetTransform(CTransform(
            {cell.x + 0.1 * (1 + next(3)), cell.y + 0.1 * (1 + next(3)), cell.z + 0.2}, {}));
        package->GetInterior()->AddChild(block.Get());
    }
    return package;
}

void BM_ApproximateAndGenerate(benchmark::State& state)
{
    CObjectGridFactory factory;
    TScopedRegistration<IObjectGridFactory> registration(factory);
    const std::int64_t count = state.range(0);
    ObjRefHolder<CPackageObj> package = MakeModel(count);
    double total = 0.0;
    std::int64_t lines = 0;
    for (auto _ : state)
    {
        package->RenewObjectId();
        CPreprocModelData data;
        auto approx = std::make_unique<CApproxContainer>();
        auto root = std::make_unique<CSolverGrid>();
        auto main = std::make_unique<CSolverGrid>();
        const double start = bench::ThreadSeconds();
        data.Rebuild(package.Get());
        const double t1 = bench::ThreadSeconds();
        approx->Build(data);
        const double t2 = bench::ThreadSeconds();
        root->m_pZone = approx->GetRoot();
        root->SetupFromZone();
        main->m_pZone = approx->GetRoot()->m_children[0].get();
        main->m_pParent = root.get();
        root->m_children.push_back(main.get());
        main->SetupFromZone();
        approx->UpdateVolumes();
        const double t3 = bench::ThreadSeconds();
        main->Generate();
        // The last iteration's phases, in seconds: where the time goes as the model grows.
        state.counters["preprocess"] = t1 - start;
        state.counters["approximate"] = t2 - t1;
        state.counters["setup"] = t3 - t2;
        state.counters["generate"] = bench::ThreadSeconds() - t3;
        const double took = bench::ThreadSeconds() - start;
        lines = main->GetAxis(0).GetCount() + main->GetAxis(1).GetCount() +
                main->GetAxis(2).GetCount();
        state.SetIterationTime(took);
        total += took;
        // The grids go before the approximation whose edges their lines hold.
        main.reset();
        root.reset();
    }
    state.counters["lines"] = static_cast<double>(lines);
    if (state.iterations() > 0)
        bench::CRunRecord::Get().AddTime("boxes", static_cast<double>(count),
                                         total / static_cast<double>(state.iterations()));
}
// Both sizes are timed warm: a first pass alone would also time the kernel handing the
// process fresh pages, which the larger model pays for on its only iteration and the smaller
// one spreads over dozens, and the ratio would measure that instead of the algorithms.
BENCHMARK(BM_ApproximateAndGenerate)
    ->Arg(10000)
    ->Arg(100000)
    ->MinWarmUpTime(1.0)
    ->MinTime(2.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// The time of 10^5 boxes over that of 10^4: n log n gives about 12.5; the goal is 15.
void BM_ApproximateAndGenerateRatio(benchmark::State& state)
{
    bench::ReportExponent(state, "boxes");
    const auto* times = bench::CRunRecord::Get().Times("boxes");
    if (!times || times->size() < 2)
        return;
    double small = 0.0;
    double large = 0.0;
    for (const auto& [size, seconds] : *times)
        (size == 10000 ? small : large) = seconds;
    if (small > 0.0)
        state.counters["ratio"] = large / small;
}
BENCHMARK(BM_ApproximateAndGenerateRatio)->Iterations(1);
} // namespace
