// The grid and elements pipeline must cost a flat time per cell: generated models of 10^6 and
// 10^7 cells side by side (objects grow with the cells), and a summary with the ratio of the
// time per cell of the larger over the smaller, which should stay at 1.3 or below. One
// iteration rebuilds every stage after a model edit: the preprocessed model, the
// approximation, the grid tree with its generated lines and the element blocks. Peak memory
// per cell is reported beside the times.
//
// Each run of a size is measured in a child process of its own: a heap that an earlier size
// left fragmented makes every later allocation slower, and the larger size then paid for the
// smaller one's garbage (its time per cell swung from 1.1 to 4.6 times the smaller's). The
// child builds the model, measures its first build's peak memory on fresh pages, warms up,
// and hands the timed iterations back to this process. It keeps freed memory in its heap:
// otherwise each rebuild first faulted in again the pages the last one gave back, and malloc
// grew the heap anew, which cost the larger size more per cell than the pipeline itself.
//
// The test suite builds this program and never runs it (the 10^7 case stays out of the
// automatic runs); run it by hand: GridAndElementsBench. The cells are not stored one by one:
// the cost per cell is that of the lines and the elements that a model of that many cells has.
#include "BenchFit.h"
#include "BenchModelTree.h"

#include "grid/CGridAndElements.h"
#include "grid/CObjectGridFactory.h"
#include "grid/elements/CSolvElemsContainer.h"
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

#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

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

/// What a child hands back: the head record, then one time per timed iteration.
struct TChildHead
{
    std::int64_t cells = 0;
    double objects = 0.0;
    double peakBytes = 0.0;
    double phases[3] = {}; ///< preprocess, approximate, grids and elements of the last one, s
    std::int64_t times = 0;
};

/// Whole buffer through a pipe end; false when the other side went away.
bool WriteAll(int fd, const void* data, std::size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t n = write(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, std::size_t size)
{
    auto* p = static_cast<char*>(data);
    while (size > 0)
    {
        const ssize_t n = read(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

/// The child's work: a model of about `target` cells rebuilt `iterations` times after warm-up
/// rebuilds of at least `warmUpSeconds`; the results go to `fd`. Returns the exit code.
int MeasureInChild(int fd, double target, std::int64_t iterations, double warmUpSeconds)
{
    bench::KeepFreedMemory();
    CObjectGridFactory gridFactory;
    TScopedRegistration<IObjectGridFactory> grids(gridFactory);
    CPreprocModelDataFactory preprocFactory;
    TScopedRegistration<const IPreprocModelDataFactory> preproc(preprocFactory);
    const int cellsPerAxis = static_cast<int>(std::lround(std::cbrt(target)));
    // About one object per thousand cells, as equipment models go.
    const int side = std::max(1, static_cast<int>(std::lround(cellsPerAxis / 10.0)));

    CSorvikDoc doc;
    doc.InitNewDocument();
    auto* pipeline = dynamic_cast<CGridAndElements*>(doc.GetGridShift());
    if (!pipeline)
        return 2;
    pipeline->SetDocument(&doc);
    BuildModel(doc, side, cellsPerAxis);

    TChildHead head;
    head.objects = static_cast<double>(side) * side * side;
    std::vector<double> times;
    const auto rebuild = [&]
    {
        doc.GetPackageRoot()->RenewObjectId();
        pipeline->ResetAll();
        const double start = bench::ThreadSeconds();
        benchmark::DoNotOptimize(doc.GetPreprocModelData());
        const double t1 = bench::ThreadSeconds();
        pipeline->Update(CGridAndElements::STAGE_APPROX);
        const double t2 = bench::ThreadSeconds();
        // A generation request goes on to the elements.
        benchmark::DoNotOptimize(pipeline->GetSolvElems(true));
        const double end = bench::ThreadSeconds();
        head.phases[0] = t1 - start;
        head.phases[1] = t2 - t1;
        head.phases[2] = end - t2;
        return end - start;
    };
    // The first build runs on pages the process never had: its rise of the resident size
    // is what the pipeline holds at its peak.
    const double before = StatusBytes("VmRSS");
    ResetPeakMemory();
    double warmedUp = rebuild();
    head.peakBytes = StatusBytes("VmHWM") - before;
    while (warmedUp < warmUpSeconds)
        warmedUp += rebuild();
    for (std::int64_t i = 0; i < iterations; ++i)
        times.push_back(rebuild());
    CGridAndElements::TGridCellCounts counts;
    CGridAndElements::CountGridCells(pipeline->GetRootGrid(), counts);
    head.cells = counts.cells;
    head.times = static_cast<std::int64_t>(times.size());
    const bool sent = WriteAll(fd, &head, sizeof head) &&
                      WriteAll(fd, times.data(), times.size() * sizeof(double));
    return sent ? 0 : 3;
}

void BM_GridAndElements(benchmark::State& state)
{
    const auto target = static_cast<double>(state.range(0));
    const std::int64_t iterations = state.max_iterations;
    int fds[2];
    if (pipe(fds) != 0)
    {
        state.SkipWithError("no pipe for the measuring process");
        return;
    }
    const pid_t child = fork();
    if (child < 0)
    {
        close(fds[0]);
        close(fds[1]);
        state.SkipWithError("no measuring process");
        return;
    }
    if (child == 0)
    {
        close(fds[0]);
        const int code = MeasureInChild(fds[1], target, iterations, 0.5);
        close(fds[1]);
        _exit(code);
    }
    close(fds[1]);
    TChildHead head;
    std::vector<double> times;
    bool received = ReadAll(fds[0], &head, sizeof head) && head.times == iterations;
    if (received)
    {
        times.resize(static_cast<std::size_t>(head.times));
        received = ReadAll(fds[0], times.data(), times.size() * sizeof(double));
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        state.SkipWithError("the measuring process failed");
        return;
    }

    std::size_t next = 0;
    for (auto _ : state)
        state.SetIterationTime(times[next++]);
    // The median stands for the size: a moment's load on the shared machine moves the mean.
    std::vector<double> sorted = times;
    std::ranges::sort(sorted);
    const double median = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    const auto cells = static_cast<double>(head.cells);
    state.counters["cells"] = cells;
    state.counters["objects"] = head.objects;
    // The last iteration's phases, in ms: where the time goes as the model grows.
    state.counters["preprocess"] = 1e3 * head.phases[0];
    state.counters["approximate"] = 1e3 * head.phases[1];
    state.counters["grids+elements"] = 1e3 * head.phases[2];
    state.counters["ns/cell"] = cells > 0 ? median * 1e9 / cells : 0.0;
    state.counters["peak B/cell"] = cells > 0 ? head.peakBytes / cells : 0.0;
    if (cells > 0 && median > 0.0)
        bench::CRunRecord::Get().SetRate("cells@" + std::to_string(state.range(0)),
                                         cells / median);
}
// Each call measures in a fresh process that warms up on its own.
BENCHMARK(BM_GridAndElements)
    ->Arg(1000000)
    ->Arg(10000000)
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
