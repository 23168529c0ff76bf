// The model check must grow like n log n in the number of components: RunModelCheck on
// generated models of 10^3 and 10^4 components side by side, and a summary with the time of
// the larger over the smaller, which should stay at 15 or below (10 for linear growth, about
// 13 for n log n, 100 for a search over all pairs). The pairs handed to the pair tests per
// component are reported beside the times: a far-apart pair must never reach them.
//
// The models are lattices of small solid blocks, cylinders, plates, fans and submodels in a
// package that grows with them, so the number of neighbours of a component stays the same.
// One iteration is one check run over the preprocessed model (the regions are prepared by
// the rebuild before the timing starts). The test suite builds this program and never runs
// it; run it by hand: ModelCheckBench.
#include "BenchFit.h"

#include "check/CModelErrorSettings.h"
#include "check/CPreprocModelData.h"
#include "document/CSorvikDoc.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "grid/CObjectGridFactory.h"

#include "platform/TRegistry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace
{
/// Fills the package with `count` components on a lattice of 0.1 m cells, each part a little
/// smaller than its cell so that neighbours lie apart; every 50th one overlaps its neighbour.
void BuildModel(CSorvikDoc& doc, int count)
{
    const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(count))));
    CPackageObj& package = *doc.GetPackageRoot();
    // The package is a little larger than the lattice, so that no size lines its parts up
    // with the cells of the check's neighbour index.
    const double length = 0.1 * side + 0.037;
    package.Build({length, length, length});
    CInteriorObj& interior = *package.GetInterior();
    const struct
    {
        int kind;
        int geom;
    } parts[] = {{PROPS_SBL, GEOM_BOX},      {PROPS_SBL, GEOM_CYLINDER}, {PROPS_PLT, GEOM_RECT},
                 {PROPS_FAN, GEOM_RECT},     {PROPS_SMO, GEOM_BOX},      {PROPS_HS3, GEOM_BOX},
                 {PROPS_PVR, GEOM_BOX}};
    for (int i = 0; i < count; ++i)
    {
        const int x = i % side;
        const int y = (i / side) % side;
        const int z = i / (side * side);
        const auto& part = parts[i % std::size(parts)];
        ObjRefHolder<CCompObj> component = CreateComponent(part.kind, part.geom);
        const bool planar = part.geom == GEOM_RECT;
        const double extent = i % 50 == 0 ? 0.15 : 0.08;
        component->GetGeometry()->SetSize({extent, 0.08, planar ? 0.0 : 0.08});
        component->SetTransform(CTransform({0.1 * x + 0.01, 0.1 * y + 0.01, 0.1 * z + 0.01}, {}));
        interior.AddChild(component.Get());
    }
    package.RenewObjectId();
}

void BM_RunModelCheck(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    CObjectGridFactory gridFactory;
    const TScopedRegistration<IObjectGridFactory> grids(gridFactory);
    CPreprocModelDataFactory preprocFactory;
    const TScopedRegistration<const IPreprocModelDataFactory> preproc(preprocFactory);
    CSorvikDoc doc;
    doc.InitNewDocument();
    BuildModel(doc, count);
    auto* data = dynamic_cast<CPreprocModelData*>(doc.GetPreprocModelData());
    if (!data)
    {
        state.SkipWithError("the program has no preprocessed model");
        return;
    }
    data->RunModelCheck();
    double seconds = 0.0;
    for (auto _ : state)
    {
        const double start = bench::ThreadSeconds();
        data->RunModelCheck();
        seconds += bench::ThreadSeconds() - start;
    }
    const double perRun = state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) : 0.0;
    bench::CRunRecord::Get().AddTime("check", count, perRun);
    if (perRun > 0.0)
        bench::CRunRecord::Get().SetRate("check@" + std::to_string(count), 1.0 / perRun);
    const auto* errors = dynamic_cast<CModelErrorSettings*>(doc.GetModelErrors());
    state.counters["components"] = static_cast<double>(data->GetObjects().size());
    state.counters["pairs/component"] =
        static_cast<double>(data->GetPairsTested()) / static_cast<double>(data->GetObjects().size());
    state.counters["conflicts"] = errors ? errors->CountErrors(1) : 0;
    state.counters["ms/run"] = 1e3 * perRun;
}
BENCHMARK(BM_RunModelCheck)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

/// The time of 10^4 components over that of 10^3: the goal is 15 or below.
void BM_RunModelCheckGrowth(benchmark::State& state)
{
    for (auto _ : state)
    {
    }
    const double ratio = bench::CRunRecord::Get().Ratio("check@1000", "check@10000");
    if (std::isnan(ratio))
    {
        state.SkipWithError("both sizes must run");
        return;
    }
    state.counters["ratio"] = ratio;
}
BENCHMARK(BM_RunModelCheckGrowth)->Iterations(1);
} // namespace
