// The stand-in solver's linear solver against the plainest pass over the same system: steady
// conduction in a cube of n^3 cells with fixed temperatures on two faces, solved to a residual
// of 1e-6 of the start's, beside one Jacobi sweep over the same coefficients. The goals: the
// solve costs at most 250 sweeps, and its time per cell grows little from 10^5 to 10^6 cells.
// Then one outer iteration of a buoyant flow round a heated block, on a uniform grid and on
// one graded as the modeller grades them (lines packed towards the block, cells up to 100
// times longer than wide): the graded grid costs at most twice the uniform one per cell, and
// 10^6 cells at most 1.3 times 10^5 per cell. The same on the modeller's own grid: a sealed
// enclosure with a board, small powered blocks and a heat source, buoyancy on, gridded by the
// modeller's generator at about 10^5 and 10^6 cells and its input set written by the modeller's
// writers and read back by the solver's readers: 10^6 cells at most 1.5 times 10^5 per cell.
// A forced flow of air through a box round a heated block, laminar and turbulent: one outer
// iteration of the 10^6-cell flow with either turbulence model costs at most 1.5 times one of
// the laminar flow; the outer iterations each needs to reach the precision 1e-3 are reported
// on the 10^5-cell grid.
// Last, a transient run of the 10^5-cell conduction case over 20 time steps, as the solver
// program makes it (the run loop with its monitor record and fields at every step), beside as
// many steady outer iterations of the same grid as the run made inner iterations: the goal is
// the run at most 1.2 times those.
// And a board of 10^3 packages as resistor blocks beside the same board of plain heated
// blocks: one outer iteration of the heat costs at most 1.2 times the plain board's.
#include "tests/e2e/SolverChainRun.h"
#include "tests/grid/DocumentGrids.h"

#include "external/solver/TEnergyEquation.h"
#include "external/solver/TFlowSolver.h"
#include "external/solver/input/CSolverCaseReader.h"
#include "external/solver/run/CBlockSteppers.h"
#include "external/solver/run/TSolverRun.h"

#include "grid/lines/CGridGenSettings.h"
#include "grid/lines/CObjectGrid.h"

#include "document/CGlobalSettings.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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

/// `cells` lines over [0, 1] packed towards the block from 0.4 to 0.6: the widths grow
/// geometrically away from the block's faces up to `ratio` times the smallest; 1: uniform.
std::vector<double> Graded(int cells, double ratio)
{
    const double first = 0.4 * cells, last = 0.6 * cells;
    const double growth = std::pow(ratio, 1.0 / (0.35 * cells));
    std::vector<double> widths;
    double sum = 0.0;
    for (int i = 0; i < cells; ++i)
    {
        const double centre = i + 0.5;
        const double distance = std::min(std::abs(centre - first), std::abs(centre - last));
        widths.push_back(std::min(ratio, std::pow(growth, distance)));
        sum += widths.back();
    }
    std::vector<double> lines{0.0};
    for (double w : widths)
        lines.push_back(lines.back() + w / sum);
    lines.back() = 1.0;
    return lines;
}

/// A sealed box of air, 0.1 m each way, its walls at 20 degrees, round a 10 W solid block.
TBlockModel HeatedBox(int cells, double ratio)
{
    TBlockModel model;
    for (int axis = 0; axis < 3; ++axis)
        for (double x : Graded(cells, ratio))
            model.lines[axis].push_back(0.1 * x);
    TMaterial air = TMaterial::Isotropic(0.026);
    air.fluid = true;
    air.density = 1.2;
    air.heatCapacity = 1005.0;
    air.viscosity = 1.8e-5;
    air.expansion = 1.0 / 293.0;
    model.materials = {air, TMaterial::Isotropic(200.0)};
    const int lo = static_cast<int>(0.4 * cells), hi = static_cast<int>(0.6 * cells);
    const TCellBox block{{lo, lo, lo}, {hi, hi, hi}};
    model.Fill(block, 1);
    model.volumeSources = {{block, 10.0}};
    for (int face = 0; face < 6; ++face)
        model.patches.push_back(
            {static_cast<EFace>(face), model.All(), EPatchKind::Temperature, 20.0, 20.0});
    model.gravity = {0.0, 0.0, -9.81};
    model.ambient = model.referenceTemperature = 20.0;
    return model;
}

/// One outer iteration once the flow has started to move (the first iterations set up the
/// storage and the residuals' scales).
template <typename Real> void IterateModel(benchmark::State& state, const TBlockModel& model)
{
    TFlowSolver<Real> flow(model);
    for (int i = 0; i < 5; ++i)
        flow.Iterate();
    // The linear solvers' steps per outer iteration: energy, pressure and the momentum's sum.
    double steps[3] = {0.0, 0.0, 0.0};
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(flow.Iterate());
        const auto& solves = flow.LinearSolves();
        steps[0] += solves[0].iterations;
        steps[1] += solves[1].iterations;
        steps[2] += solves[2].iterations + solves[3].iterations + solves[4].iterations;
    }
    const double count = static_cast<double>(state.iterations());
    state.counters["energy_steps"] = steps[0] / count;
    state.counters["pressure_steps"] = steps[1] / count;
    state.counters["momentum_steps"] = steps[2] / count;
    state.counters["us_per_cell"] = benchmark::Counter(
        static_cast<double>(model.CellCount()) * 1e-6,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <typename Real> void OuterIteration(benchmark::State& state)
{
    IterateModel<Real>(state, HeatedBox(static_cast<int>(state.range(0)),
                                        static_cast<double>(state.range(1))));
}

/// The modeller's project: an enclosure of 0.2 x 0.12 x 0.16 m, sealed, its walls cooled,
/// holding a board 1.6 mm thick with six chips of 15 x 3 x 15 mm (0.5 to 3 W), a capacitor,
/// and a 10 mm heat source of 2 W above the board; laminar air, gravity down y. The generator
/// asks for `cells` cells along each axis and packs the lines towards the components, with
/// three cells across every solid (the board's are 0.53 mm: cells up to about 20 times longer
/// than wide).
void BuildEnclosure(CDocumentGrids& project, int cells)
{
    CSorvikDoc& doc = *project.m_doc;
    doc.GetPackageRoot()->SetSize({0.2, 0.12, 0.16});
    CGlobalSettings& global = *doc.GetGlobalSettingsObject();
    global.bEnableFlow = 1;
    global.nFlowMode = 0;
    global.bEnableRadiation = 0;
    CCompObj* board =
        AddBoxComponent(project.Interior(), PROPS_SBL, {0.02, 0.03, 0.02}, {0.16, 0.0016, 0.12});
    board->SetName("Board");
    static_cast<CProps_SBL*>(board->GetProps())->SetConductivity(10.0, 0.3, 10.0);
    for (int i = 0; i < 6; ++i)
    {
        const TPoint3D at{0.03 + 0.045 * (i % 3), 0.0316, 0.035 + 0.05 * (i / 3)};
        CCompObj* chip = AddBoxComponent(project.Interior(), PROPS_SBL, at, {0.015, 0.003, 0.015});
        chip->SetName(("Chip" + std::to_string(i + 1)).c_str());
        static_cast<CProps_SBL*>(chip->GetProps())->GetHeatSource().SetPower(0.5 * (i + 1));
    }
    AddBoxComponent(project.Interior(), PROPS_SBL, {0.155, 0.0316, 0.06}, {0.008, 0.02, 0.008})
        ->SetName("Capacitor");
    CCompObj* source =
        AddBoxComponent(project.Interior(), PROPS_HS3, {0.09, 0.07, 0.07}, {0.01, 0.01, 0.01});
    source->SetName("Source");
    static_cast<CProps_HSx*>(source->GetProps())->SetPower(2.0);
    auto* grid = dynamic_cast<CObjectGrid*>(doc.GetModelRoot()->GetObjectGrid());
    if (grid && grid->HasZoneSettings())
    {
        CGridGenSettings& settings = grid->GetSettings();
        settings.NodesDistrib.Isotropic = 1;
        settings.NodesDistrib.Data[0].CellSize = cells;
        settings.NodesDistrib.Data[0].MaxNumCells = 2.0 * cells;
        settings.MinCellsInSolids = 3;
    }
}

/// The largest ratio of a cell's longest width to its shortest on a grid of lines.
double LargestAspectRatio(const TBlockModel& model)
{
    double widest[3] = {0.0, 0.0, 0.0}, narrowest[3] = {1e300, 1e300, 1e300};
    for (int axis = 0; axis < 3; ++axis)
        for (std::size_t i = 1; i < model.lines[axis].size(); ++i)
        {
            const double width = model.lines[axis][i] - model.lines[axis][i - 1];
            widest[axis] = std::max(widest[axis], width);
            narrowest[axis] = std::min(narrowest[axis], width);
        }
    double ratio = 1.0;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            if (a != b)
                ratio = std::max(ratio, widest[a] / narrowest[b]);
    return ratio;
}

/// The solver's block of the enclosure gridded for `cells` per axis, made once per size: the
/// project built, its input set written as a run writes it and read back as the solver reads
/// it. `fault` says what went wrong instead.
struct TModellerGrid
{
    TBlockModel model;
    std::string fault;
};

const TModellerGrid& ModellerGrid(int cells)
{
    static std::map<int, TModellerGrid> made;
    const auto found = made.find(cells);
    if (found != made.end())
        return found->second;
    TModellerGrid& grid = made[cells];
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("solver-bench-grid-" + std::to_string(getpid()) + "-" + std::to_string(cells));
    {
        CDocumentGrids project;
        BuildEnclosure(project, cells);
        const solver_chain::TInputSetWrite write = solver_chain::WriteInputSet(
            *project.m_doc, *project.m_grids, folder, "a", SORVIK_PROGRAM_FOLDER);
        if (write.conflicts != 0)
            grid.fault = "the model check finds conflicts";
        else if (!write.written)
            grid.fault = "the input set is not written: " + write.message;
    }
    if (grid.fault.empty())
    {
        const TSolverInputPaths paths = solver_chain::InputSetPaths(folder, "a");
        TRunList list;
        list[kTaskFile] = paths.task;
        list[kGridFile] = paths.grid;
        list[kElementsFile] = paths.elements;
        list[kModelFile] = paths.model;
        try
        {
            TSolverCase c = ReadSolverCase(list);
            if (c.blocks.size() != 1)
                grid.fault = "the input set has " + std::to_string(c.blocks.size()) + " blocks";
            else
                grid.model = std::move(c.blocks[0]);
        }
        catch (const std::exception& error)
        {
            grid.fault = error.what();
        }
    }
    std::filesystem::remove_all(folder);
    return grid;
}

/// One outer iteration on the modeller's grid, with its cells and largest aspect ratio.
template <typename Real> void ModellerGridIteration(benchmark::State& state)
{
    const TModellerGrid& grid = ModellerGrid(static_cast<int>(state.range(0)));
    if (!grid.fault.empty())
    {
        state.SkipWithError(grid.fault.c_str());
        return;
    }
    IterateModel<Real>(state, grid.model);
    state.counters["cells"] = static_cast<double>(grid.model.CellCount());
    state.counters["aspect_ratio"] = LargestAspectRatio(grid.model);
}

/// Air blown through the box past the heated block (1 m/s), its sides walls: laminar (0),
/// algebraic (1) or Spalart-Allmaras with wall functions (2).
TBlockModel BlownBox(int cells, int turbulence)
{
    TBlockModel model = HeatedBox(cells, 1.0);
    model.gravity = {0.0, 0.0, 0.0};
    model.patches[0] = {EFace::XLow, model.All(), EPatchKind::FixedFlow, 0.01, 20.0};
    model.patches[1] = {EFace::XHigh, model.All(), EPatchKind::Opening, 0.0, 20.0};
    if (turbulence == 1)
        model.turbulence.model = ETurbulenceModel::Algebraic;
    if (turbulence == 2)
    {
        model.turbulence.model = ETurbulenceModel::SpalartAllmaras;
        model.turbulence.wallFunctions = true;
    }
    return model;
}

template <typename Real> void TurbulentIteration(benchmark::State& state)
{
    IterateModel<Real>(state,
                       BlownBox(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}

/// The outer iterations to the precision 1e-3 (at most 3000), as a counter.
template <typename Real> void TurbulentIterationsToPrecision(benchmark::State& state)
{
    const TBlockModel model =
        BlownBox(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    int iterations = 0;
    for (auto _ : state)
    {
        TFlowSolver<Real> flow(model);
        iterations = flow.Run(1e-3, 3000);
    }
    state.counters["outer_iterations"] = iterations;
}

// 46^3 = 97,336 and 100^3 = 1,000,000 cells.

BENCHMARK(JacobiSweeps<float>)->Arg(46)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(JacobiSweeps<double>)->Arg(46)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(SolveToPrecision<float>)->Arg(46)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(SolveToPrecision<double>)->Arg(46)->Arg(100)->Unit(benchmark::kMillisecond);
/// (cells per axis, largest to smallest width): uniform and graded, at both sizes.
void Grids(benchmark::internal::Benchmark* b)
{
    for (int cells : {46, 100})
        for (int ratio : {1, 100})
            b->Args({cells, ratio});
    b->UseRealTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(OuterIteration<float>)->Apply(Grids);
BENCHMARK(OuterIteration<double>)->Apply(Grids);
/// Cells asked per axis: about 10^5 and 10^6 cells in all. The same outer iterations timed at
/// both sizes (the 6th to the 10th), so that the sizes are compared at one stage of the run.
BENCHMARK(ModellerGridIteration<float>)
    ->Arg(42)
    ->Arg(100)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TurbulentIteration<float>)
    ->ArgsProduct({{100}, {0, 1, 2}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TurbulentIterationsToPrecision<float>)
    ->ArgsProduct({{46}, {0, 1, 2}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

/// The cube, starting at 0 degrees, over 20 steps of a fifth of the time its heat takes to
/// cross a cell (rho c = 1e6 J/m3 K, so about 0.1 s): heat only, nothing written but the
/// monitor records.
TSolverCase TransientCube(int cells)
{
    TSolverCase c;
    TBlockModel model = Cube(cells);
    model.materials[0].density = 1000.0;
    model.materials[0].heatCapacity = 1000.0;
    c.blocks = {model};
    c.parents = {-1};
    c.outerLayers = {{}};
    c.task.onlyHeat = true;
    c.task.steady = false;
    c.task.convergencePrecision = 1e-3;
    const double width = 0.1 / cells;
    const double step = 0.2 * width * width * 1e6 / 10.0;
    c.task.timeStep = {{0.0, step}};
    c.task.timeInterval = 20.0 * step;
    c.task.saveFrequency = 0;
    c.outputs.writeFields = false;
    c.outputs.printFields = false;
    c.outputs.preGraphics = false;
    return c;
}

/// The run's files in a folder of its own.
struct TBenchRunFolder
{
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("solver-bench-" + std::to_string(getpid()));
    TRunList paths;
    TBenchRunFolder()
    {
        std::filesystem::create_directories(folder);
        for (int i = 0; i < kRunFileCount; ++i)
            paths[i] = (folder / ("file" + std::to_string(i))).string();
    }
    ~TBenchRunFolder() { std::filesystem::remove_all(folder); }
};

template <typename Real> int TransientInnerIterations(const TSolverCase& c)
{
    TBenchRunFolder files;
    std::ostringstream console;
    TSolverRun<Real> run(c, files.paths, console);
    (void)run.Run();
    return run.Iterations();
}

template <typename Real> void TransientRun(benchmark::State& state)
{
    const TSolverCase c = TransientCube(static_cast<int>(state.range(0)));
    TBenchRunFolder files;
    int inner = 0;
    for (auto _ : state)
    {
        std::ostringstream console;
        TSolverRun<Real> run(c, files.paths, console);
        benchmark::DoNotOptimize(run.Run());
        inner = run.Iterations();
    }
    state.counters["inner_iterations"] = inner;
}

/// As many steady outer iterations of the same grid as the transient run makes inner ones.
template <typename Real> void SteadyIterationsOfTheRun(benchmark::State& state)
{
    const TSolverCase c = TransientCube(static_cast<int>(state.range(0)));
    const int inner = TransientInnerIterations<Real>(c);
    for (auto _ : state)
    {
        TFlowStepper<Real> stepper(c.blocks[0], false, true);
        for (int i = 0; i < inner; ++i)
            benchmark::DoNotOptimize(stepper.Step(1e-12, 1));
    }
    state.counters["iterations"] = inner;
}

BENCHMARK(TransientRun<float>)->Arg(46)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SteadyIterationsOfTheRun<float>)->Arg(46)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A board of 120 x 120 x 8 cells (0.3 x 0.3 x 0.004 m, 1 W/m K) cooled on its top face
/// (10 W/m2 K), carrying 40 x 25 packages of one cell on its sixth layer, 0.05 W each: as
/// resistor blocks (Rjb 20, Rjc 40, Rjs 100 K/W) or as plain solid blocks (30 W/m K).
TBlockModel PackagedBoard(bool resistors)
{
    TBlockModel model;
    const int n[3] = {120, 120, 8};
    const double size[3] = {0.3, 0.3, 0.004};
    for (int axis = 0; axis < 3; ++axis)
        for (int i = 0; i <= n[axis]; ++i)
            model.lines[axis].push_back(size[axis] * i / n[axis]);
    model.materials = {TMaterial::Isotropic(1.0), TMaterial::Isotropic(resistors ? 0.0 : 30.0)};
    model.patches = {{EFace::ZHigh, model.All(), EPatchKind::HeatTransfer, 10.0, 20.0}};
    model.ambient = model.referenceTemperature = 20.0;
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 25; ++j)
        {
            const TCellBox box{{3 * i + 1, 4 * j + 2, 5}, {3 * i + 2, 4 * j + 3, 6}};
            model.Fill(box, 1);
            if (!resistors)
            {
                model.volumeSources.push_back({box, 0.05});
                continue;
            }
            TThermalNetwork network;
            network.cells = box;
            network.power = 0.05;
            network.zones = {{{EFace::ZLow, EFacePart::Whole}},
                             {{EFace::ZHigh, EFacePart::Whole}},
                             {{EFace::XLow, EFacePart::Whole},
                              {EFace::XHigh, EFacePart::Whole},
                              {EFace::YLow, EFacePart::Whole},
                              {EFace::YHigh, EFacePart::Whole}}};
            network.resistors = {{0, 1, 20.0}, {0, 2, 40.0}, {0, 3, 100.0}};
            model.networks.push_back(network);
        }
    return model;
}

/// One outer iteration of the heat once the temperatures have started to settle.
template <typename Real> void PackagedBoardIteration(benchmark::State& state)
{
    const TBlockModel model = PackagedBoard(state.range(0) != 0);
    TFlowStepper<Real> stepper(model, false, true);
    for (int i = 0; i < 5; ++i)
        stepper.Step(1e-12, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(stepper.Step(1e-12, 1));
    state.counters["us_per_cell"] = benchmark::Counter(
        static_cast<double>(model.CellCount()) * 1e-6,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// 0: plain blocks, 1: resistor blocks.
BENCHMARK(PackagedBoardIteration<float>)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
