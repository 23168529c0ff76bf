// Sampling an XY graph over time steps must cost about what reading those steps costs: on a
// plot file of 10^6 nodes and 50 steps, computing a graph of 10^3 samples whose times spread
// over all the steps beside visiting the 50 steps with a processor that does nothing; goal:
// at most 1.3x the visit.
#include "viewer/document/CPlot3DDoc.h"

#include "viewer/xyplotdata/CXyPlotSingleGraph.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Writes one synthetic plot file, opens it in a document and times two passes over its steps: a
// bare visit and the sampling of a graph that spans them. Both benchmarks share a single
// TBenchFile, which File() builds on its first call, before the timed loop starts. When the file
// cannot be written or opened, the graph pointer stays null.
constexpr int kLines = 100;
constexpr int kSteps = 50;

class CVisitAll : public IFrameProcessor
{
public:
    int ProcessFrame(int step, const CScalarFieldContainer* fields) override
    {
        benchmark::DoNotOptimize(fields);
        return step + 1;
    }
};

/// The document over the file, made once.
struct TBenchFile
{
    TBenchFile()
    {
        SetCurrentStringTable("quenvale");
        // The process id in the name keeps two runs at the same time off each other's file.
        path = (std::filesystem::temp_directory_path() /
                ("xyplot-bench-" + std::to_string(::getpid()) + ".plt"))
                   .string();
        TPlotFileModel model;
        model.variables.push_back({"T", "Temperature", 7, 0, 3, {0, 0, 0}});
        TPlotGrid grid;
        grid.id = 1;
        std::vector<float> lines;
        for (int i = 0; i < kLines; ++i)
            lines.push_back(0.01f * static_cast<float>(i));
        grid.axes = {lines, lines, lines};
        model.grids.push_back(grid);
        const std::size_t nodes = static_cast<std::size_t>(kLines) * kLines * kLines;
        for (int s = 0; s < kSteps; ++s)
        {
            TPlotStep step;
            // Step 0 lies at time 1 and step 49 at time 50, the times of the two graph points
            // below, so the samples between them cover the whole range.
            step.time = 1.0f + static_cast<float>(s);
            std::vector<float> values(nodes);
            // Node 100 at step 2, for example, gets 300 + 2 + 3 = 305, so values differ both
            // between nodes and between steps.
            for (std::size_t i = 0; i < nodes; ++i)
                values[i] = 300.0f + static_cast<float>(s) + static_cast<float>(i % 97);
            step.fields.push_back({1, {{1, std::move(values)}}});
            model.steps.push_back(std::move(step));
        }
        std::string cause;
        if (!CPlotFileWriter::Write(path, model, cause) || !doc.OpenDocumentFile(path.c_str()))
            return;
        graph = doc.GetXyPlotPart().CreateXyPlot(nullptr, nullptr, true);
        std::vector<CXyPlotSingleGraph::TPointData> points{{{0.1, 0.2, 0.3}, 1.0, "A"},
                                                           {{0.9, 0.8, 0.7}, 50.0, "B"}};
        bool clamped = false;
        (void)graph->ReplacePoints(points, clamped);
        // 998 samples between the two points and the points themselves make 1000.
        graph->SetIntermediateCount(998);
    }
    ~TBenchFile() { std::filesystem::remove(path); }

    // Members are destroyed in reverse order, so the service stays registered for as long as the
    // document exists.
    CScriptedUiService ui;
    TScopedRegistration<IUiService> registration{ui};
    std::string path;
    CPlot3DDoc doc;
    CXyPlotSingleGraph* graph = nullptr;
};

TBenchFile& File()
{
    static TBenchFile file;
    return file;
}

void BM_VisitFiftySteps(benchmark::State& state)
{
    TBenchFile& file = File();
    CVisitAll visitor;
    for (auto _ : state)
        benchmark::DoNotOptimize(file.doc.ForEachTimeStep(visitor, 0));
}
BENCHMARK(BM_VisitFiftySteps)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ComputeThousandSamples(benchmark::State& state)
{
    TBenchFile& file = File();
    if (!file.graph)
    {
        state.SkipWithError("the plot file could not be made");
        return;
    }
    for (auto _ : state)
    {
        // Marks the samples stale before each pass, so that every iteration times a full
        // computation and not the reuse of the last one.
        file.graph->Invalidate();
        benchmark::DoNotOptimize(file.graph->ComputeSamples());
    }
    state.counters["samples"] = static_cast<double>(file.graph->GetSamples().size());
}
BENCHMARK(BM_ComputeThousandSamples)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
