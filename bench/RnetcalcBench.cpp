// The resistor-network solver's stand-in on the box list of a default BGA (mold, die, substrate,
// vias, attach, mask and 256 balls), read from the text the modeller writes: the grid build and
// both junction solves, beside one steady conduction solve of the same grid by the solver's
// energy equation. Goal: the stand-in at most 2.5 times the one solve.
#include "objects/packages/CChipObjLayout_Bga.h"
#include "objects/packages/CCompactModel.h"

#include "external/rnetcalc/CBoxListReader.h"
#include "external/rnetcalc/CPackageConduction.h"
#include "external/solver/SolverThreads.h"
#include "external/solver/TEnergyEquation.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{
std::vector<rnetcalc::TPackageBox> BgaBoxes()
{
    const CChipObjLayout_Bga layout;
    CCompactModel model;
    layout.AddCompactBoxes(model);
    std::vector<rnetcalc::TPackageBox> boxes;
    std::string error;
    if (!rnetcalc::CBoxListReader::Read(CCompactModel::FormatInput(model.GetBoxes()), boxes,
                                        error))
        boxes.clear();
    return boxes;
}

void BM_RnetcalcOnBga(benchmark::State& state)
{
    const std::vector<rnetcalc::TPackageBox> boxes = BgaBoxes();
    for (auto _ : state)
    {
        rnetcalc::CPackageConduction conduction;
        std::string error;
        rnetcalc::TJunctionResistances result;
        if (!conduction.Build(boxes, error) || !conduction.Solve(result, error))
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(result);
    }
    rnetcalc::CPackageConduction conduction;
    std::string error;
    if (conduction.Build(boxes, error))
        state.counters["cells"] = static_cast<double>(conduction.GetModel().CellCount());
}
BENCHMARK(BM_RnetcalcOnBga)->Unit(benchmark::kMillisecond);

void BM_OneConductionSolveOfTheSameGrid(benchmark::State& state)
{
    const std::vector<rnetcalc::TPackageBox> boxes = BgaBoxes();
    rnetcalc::CPackageConduction conduction;
    std::string error;
    if (!conduction.Build(boxes, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    const solver::TBlockModel model = conduction.ModelWithHeldFace(solver::EFace::ZHigh);
    // The stand-in solves on one thread; so does its yardstick.
    solver::SetSolverThreadCount(1);
    for (auto _ : state)
    {
        solver::TEnergyEquation<double> equation(model);
        std::vector<double> t = equation.Start();
        benchmark::DoNotOptimize(equation.Solve(t, rnetcalc::CPackageConduction::kTolerance));
    }
}
BENCHMARK(BM_OneConductionSolveOfTheSameGrid)->Unit(benchmark::kMillisecond);
} // namespace
