// The XY plot table must sort and refill in time proportional to its rows: sorting 10^5 rows by
// x beside std::sort of the same samples' keys with the same comparison (goal: at most 2x),
// and refilling the table for 10^5 samples beside 10^4 (goal: at most 12x).
#include "viewer/views/xyplot/CXyPlotViewTable.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Sets up a document, a zigzag graph and its table in a headless window, then times sorting and
// refilling against reference runs. Two fixtures of different size exist as function-local
// statics, built on first use and kept until exit, so setup stays outside the timed loops. The
// sort benchmarks share the large one; the refill benchmark uses both. A failed setup leaves the
// graph or the table null, and each benchmark checks the one it needs before it starts.
constexpr UINT kParentTemplate = 64436;
constexpr int kSubdivisions = 9999;

/// A small plot file, a graph of `points` user points with 9999 samples between each two, and
/// the table over it in a headless window.
struct TBenchTable
{
    explicit TBenchTable(int points)
    {
        SetCurrentStringTable("quenvale");
        host.Install();
        // The point count joins the process id in the name because both fixtures can be alive in
        // one process, each with its own file.
        path = (std::filesystem::temp_directory_path() /
                ("xytable-bench-" + std::to_string(::getpid()) + "-" + std::to_string(points) +
                 ".plt"))
                   .string();
        TPlotFileModel model;
        model.variables.push_back({"T", "Temperature", 7, 0, 3, {0, 0, 0}});
        TPlotGrid grid;
        grid.id = 1;
        const std::vector<float> lines{0.0f, 0.5f, 1.0f};
        grid.axes = {lines, lines, lines};
        model.grids.push_back(grid);
        TPlotStep step;
        step.time = 1.0f;
        std::vector<float> values(27);
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = 300.0f + static_cast<float>(i % 7);
        step.fields.push_back({1, {{1, values}}});
        model.steps.push_back(step);
        std::string cause;
        if (!CPlotFileWriter::Write(path, model, cause) || !doc.OpenDocumentFile(path.c_str()))
            return;
        // The template must be registered before Create asks for it by its id; it has no controls,
        // as the dialog only serves as the table's parent.
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": )" + std::to_string(kParentTemplate) + R"(, "controls": []})",
            "xy-table-bench"));
        if (!parent.Create(kParentTemplate))
            return;
        graph = doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, true);
        std::vector<CXyPlotSingleGraph::TPointData> list;
        // For 11 points x starts 0, 0.995, 0.009, 0.986, so successive segments run back and forth
        // across the same range and their samples interleave when sorted.
        for (int p = 0; p < points; ++p)
        {
            // A zigzag, so that x is not already in order.
            const double x = (p % 2 == 0) ? 0.05 * p / points : 1.0 - 0.05 * p / points;
            list.push_back({{x, 0.3 + 0.4 * p / points, 0.5}, 1.0, "P"});
        }
        bool clamped = false;
        (void)graph->ReplacePoints(list, clamped);
        graph->SetIntermediateCount(kSubdivisions);
        (void)graph->ComputeSamples();
        table = std::make_unique<CXyPlotViewTable>(doc);
        // On failure the graph stays usable while the table becomes null, so the plain std::sort
        // run can still go ahead.
        if (!table->CreateView(&parent, CRect(0, 0, 600, 400), 2))
            table.reset();
        else
            table->RefreshTable();
    }
    // Takes things down in reverse: the table's window before its parent, and both before the
    // headless host is uninstalled. The table object also goes before the document it was
    // constructed with.
    ~TBenchTable()
    {
        if (table)
            table->DestroyWindow();
        table.reset();
        parent.DestroyWindow();
        host.Uninstall();
        std::filesystem::remove(path);
    }

    CScriptedUiService ui;
    TScopedRegistration<IUiService> registration{ui};
    CHeadlessHost host;
    CDialog parent;
    std::string path;
    CPlot3DDoc doc;
    CXyPlotSingleGraph* graph = nullptr;
    std::unique_ptr<CXyPlotViewTable> table;
};

/// 11 points: 10^5 + 1 samples.
TBenchTable& Large()
{
    // Ten gaps of 9999 samples plus the 11 points: 99990 + 11 = 100001.
    static TBenchTable table(11);
    return table;
}

void BM_TableSortByX(benchmark::State& state)
{
    TBenchTable& bench = Large();
    if (!bench.table)
    {
        state.SkipWithError("the table could not be made");
        return;
    }
    bench.table->OnHeadingDoubleClick(0);
    for (auto _ : state)
    {
        // Without this reset, every pass after the first would sort rows already in order. Its
        // cost is part of the measured time, just as refilling the indices is in the std::sort
        // run.
        bench.table->ResetOrder();
        bench.table->SortRows();
        benchmark::DoNotOptimize(bench.table->GetRowSample(0));
    }
    state.counters["rows"] = bench.table->GetRowCount();
}
BENCHMARK(BM_TableSortByX)->Unit(benchmark::kMillisecond);

void BM_StdSortOfTheSameKeys(benchmark::State& state)
{
    TBenchTable& bench = Large();
    if (!bench.graph)
    {
        state.SkipWithError("the graph could not be made");
        return;
    }
    const std::vector<XySample>& samples = bench.graph->GetSamples();
    std::vector<int> rows(samples.size());
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = static_cast<int>(i);
        // Sorts row indices and reads the keys through them, leaving the graph's samples in place;
        // rows with equal x may end in any order.
        std::sort(rows.begin(), rows.end(),
                  [&samples](int a, int b)
                  {
                      return samples[static_cast<std::size_t>(a)].m_position[0] <
                             samples[static_cast<std::size_t>(b)].m_position[0];
                  });
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_StdSortOfTheSameKeys)->Unit(benchmark::kMillisecond);

/// Refills the table of `points` user points (the argument) as a changed document makes it.
void BM_TableRefill(benchmark::State& state)
{
    // Two points give 9999 + 2 = 10001 samples. This fixture is built whichever argument runs
    // first, but the large one only when its own argument is reached or a sort benchmark has
    // already asked for it.
    static TBenchTable small(2);
    TBenchTable& bench = state.range(0) == 2 ? small : Large();
    if (!bench.table)
    {
        state.SkipWithError("the table could not be made");
        return;
    }
    for (auto _ : state)
    {
        bench.table->OnUpdate(nullptr, CPlot3DDoc::hintXyPlots);
        bench.table->RefreshTable();
    }
    state.counters["rows"] = bench.table->GetRowCount();
}
// The arguments are point counts, not row counts: 2 and 11 points mean 10001 and 100001 samples,
// about ten times as many.
BENCHMARK(BM_TableRefill)->Arg(2)->Arg(11)->Unit(benchmark::kMillisecond);

} // namespace
