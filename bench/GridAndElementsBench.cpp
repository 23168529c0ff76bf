// The grid and elements pipeline must cost a flat time per cell: generated models of 10^6 and
// 10^7 cells side by side (objects grow with the cells), and a summary with the ratio of the
// time per cell of the larger over the smaller, which should stay at 1.3 or below. One
// iteration rebuilds every stage after a model edit: the preprocessed model, the
// approximation, the grid tree with its generated lines and the element blocks. Peak memory
// per cell is reported beside the times.
//
// The test suite builds this program and never runs it (the 10^7 case stays out of the
// automatic runs); run it by hand: GridAndElementsBench. The cells are not stored one by one:
// the cost per cell is that of the lines and the elements that a model of that many cells has.
#include "BenchFit.h"

#include "grid/CObjectGridFactory.h"
#include "grid/elements/CSolvElemsContainer.h"
#include "grid/lines/CGridAndElements.h"
#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CObjectGrid.h"

#include "check/CPreprocModelData.h"
#include "document/CSorvikDoc.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "platform/TRegistry.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace
{
/// A /proc/self/status value in bytes ("VmHWM", "VmRSS"); 0 when unreadable.
double StatusBytes(const std::string& key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + ":", 0) == 0)
            return 1024.0 * std::stod(line.substr(key.size() + 1));
    return 0.0;
}

/// Starts a new peak of the resident memory (the kernel's peak is reset to the current size).
void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

/// Fills the document's package with a lattice of blocks, `side` per axis in a package of
/// `side` m, and asks the package's grid for `cellsPerAxis` cells along each axis.
void BuildModel(CSorvikDoc& doc, int side, int cellsPerAxis)
{
    CPackageObj& package = *doc.GetPackageRoot();
    const double length = side;
    package.Build({length, length, length});
    std::uint32_t state = 12345;
    const auto next = [&state](int values)
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(values));
    };
    for (int i = 0; i < side * side * side; ++i)
    {
        const TPoint3D cell(i % side, (i / side) % side, i / (side * side));
        ObjRefHolder<CCompObj> block = CreateComponent(PROPS_SBL, GEOM_BOX);
        block->GetGeometry()->SetSize({0.3 + 0.1 * next(3), 0.3 + 0.1 * next(3), 0.4});
        block->SetTransform(CTransform(
            {cell.x + 0.1 * (1 + next(3)), cell.y + 0.1 * (1 + next(3)), cell.z + 0.2}, {}));
        package.GetInterior()->AddChild(block.Get());
    }
    auto* grid = dynamic_cast<CObjectGrid*>(doc.GetModelRoot()->GetObjectGrid());
    if (grid && grid->HasZoneSettings())
    {
        CGridGenSettings& settings = grid->GetSettings();
        settings.NodesDistrib.Isotropic = 1;
        settings.NodesDistrib.Data[0].CellSize = cellsPerAxis;
        settings.NodesDistrib.Data[0].MaxNumCells = 2.0 * cellsPerAxis;
    }
    package.RenewObjectId();
}

void BM_GridAndElements(benchmark::State& state)
{
    CObjectGridFactory gridFactory;
    TScopedRegistration<IObjectGridFactory> grids(gridFactory);
    CPreprocModelDataFactory preprocFactory;
    TScopedRegistration<const IPreprocModelDataFactory> preproc(preprocFactory);
    const auto target = static_cast<double>(state.range(0));
    const int cellsPerAxis = static_cast<int>(std::lround(std::cbrt(target)));
    // About one object per thousand cells, as equipment models go.
    const int side = std::max(1, static_cast<int>(std::lround(cellsPerAxis / 10.0)));

    CSorvikDoc doc;
    doc.InitNewDocument();
    auto* pipeline = dynamic_cast<CGridAndElements*>(doc.GetGridShift());
    if (!pipeline)
    {
        state.SkipWithError("the document has no grids and elements part");
        return;
    }
    pipeline->SetDocument(&doc);
    BuildModel(doc, side, cellsPerAxis);

    double total = 0.0;
    std::int64_t cells = 0;
    double peak = 0.0;
    for (auto _ : state)
    {
        doc.GetPackageRoot()->RenewObjectId();
        pipeline->ResetAll();
        const double before = StatusBytes("VmRSS");
        ResetPeakMemory();
        const double start = bench::ThreadSeconds();
        benchmark::DoNotOptimize(doc.GetPreprocModelData());
        const double t1 = bench::ThreadSeconds();
        pipeline->Update(CGridAndElements::STAGE_APPROX);
        const double t2 = bench::ThreadSeconds();
        // A generation request goes on to the elements.
        benchmark::DoNotOptimize(pipeline->GetSolvElems(true));
        const double took = bench::ThreadSeconds() - start;
        // The last iteration's phases, in ms: where the time goes as the model grows.
        state.counters["preprocess"] = 1e3 * (t1 - start);
        state.counters["approximate"] = 1e3 * (t2 - t1);
        state.counters["grids+elements"] = 1e3 * (start + took - t2);
        peak = StatusBytes("VmHWM") - before;
        CGridAndElements::TGridCellCounts counts;
        CGridAndElements::CountGridCells(pipeline->GetRootGrid(), counts);
        cells = counts.cells;
        state.SetIterationTime(took);
        total += took;
    }
    const double perIteration = total / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["objects"] = static_cast<double>(side) * side * side;
    state.counters["ns/cell"] = cells > 0 ? perIteration * 1e9 / static_cast<double>(cells) : 0.0;
    state.counters["peak B/cell"] = cells > 0 ? peak / static_cast<double>(cells) : 0.0;
    if (state.iterations() > 0 && cells > 0)
        bench::CRunRecord::Get().SetRate("cells@" + std::to_string(state.range(0)),
                                         static_cast<double>(cells) / perIteration);
}
// Both sizes are timed warm, so that the larger one's single pass does not also pay for the
// kernel handing the process fresh pages.
BENCHMARK(BM_GridAndElements)
    ->Arg(1000000)
    ->Arg(10000000)
    ->MinWarmUpTime(0.5)
    ->MinTime(2.0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// The time per cell of 10^7 cells over that of 10^6: linear gives 1; the goal is 1.3.
void BM_GridAndElementsPerCellRatio(benchmark::State& state)
{
    for (auto _ : state)
    {
    }
    const double ratio = bench::CRunRecord::Get().Ratio("cells@1000000", "cells@10000000");
    if (std::isnan(ratio))
    {
        state.SkipWithError("both sizes must run");
        return;
    }
    state.counters["ratio"] = ratio;
}
BENCHMARK(BM_GridAndElementsPerCellRatio)->Iterations(1);
} // namespace
