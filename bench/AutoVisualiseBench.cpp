// Seeding a whole flow picture must cost little next to tracing its streamlines: on a channel
// of 10^6 cells with an opening at each end and a slow swirl, "Animate by Ribbons" (seeding,
// the history step, the coverage cells, the palette range and the filling) with the tracing
// of the filling's streamlines that the first drawing does, beside tracing the same seeds
// alone as new streamlines on the same tracing context; goal: at most 1.3x.
#include "viewer/document/CPlot3DDoc.h"

#include "tests/viewer/document/ChannelModel.h"

#include "viewer/fields/CPlotStreamtrace.h"
#include "viewer/treenodes/CObjManStreamtrace.h"
#include "viewer/treenodes/ObjManRootGroups.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

/// The document over the channel, made once.
struct TBenchChannel
{
    TBenchChannel()
    {
        SetCurrentStringTable("quenvale");
        path = (std::filesystem::temp_directory_path() /
                ("autovis-bench-" + std::to_string(::getpid()) + ".plt"))
                   .string();
        plotfile_test::TChannel channel;
        channel.lines = {201, 71, 71}; // 200 x 70 x 70 = 980 000 cells
        channel.size = {2.0, 0.7, 0.7};
        channel.openings = true;
        channel.swirl = 0.5;
        std::string cause;
        if (!CPlotFileWriter::Write(path, plotfile_test::ChannelModel(channel), cause) ||
            !doc.OpenDocumentFile(path.c_str()))
            return;
        ready = true;
    }
    ~TBenchChannel() { std::filesystem::remove(path); }

    /// The seeds of the last automatic run.
    std::vector<TPoint3D> Seeds() const
    {
        std::vector<TPoint3D> seeds;
        const CObjManGroup* lines = doc.GetStreamlines();
        for (int g = 0; g < lines->GetChildCount(); ++g)
            if (const auto* group = dynamic_cast<const CObjManGroup*>(lines->GetChild(g)))
                for (int c = 0; c < group->GetChildCount(); ++c)
                    if (const auto* node =
                            dynamic_cast<const CObjManStreamtrace*>(group->GetChild(c)))
                    {
                        const double* s = node->GetStreamtrace()->GetSeedPoint();
                        seeds.push_back({s[0], s[1], s[2]});
                    }
        return seeds;
    }

    CScriptedUiService ui;
    TScopedRegistration<IUiService> registration{ui};
    std::string path;
    CPlot3DDoc doc;
    bool ready = false;
};

TBenchChannel& Channel()
{
    static TBenchChannel channel;
    return channel;
}

void BM_AnimateByRibbons(benchmark::State& state)
{
    TBenchChannel& channel = Channel();
    if (!channel.ready)
    {
        state.SkipWithError("the plot file could not be made");
        return;
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(
            channel.doc.GetStreamlinePart().OnAutoVisualize(kAnimateRibbonsCommand));
        // The streamlines the run did not trace itself are traced at their first drawing.
        const CObjManGroup* lines = channel.doc.GetStreamlines();
        for (int g = 0; g < lines->GetChildCount(); ++g)
            if (const auto* group = dynamic_cast<const CObjManGroup*>(lines->GetChild(g)))
                for (int c = 0; c < group->GetChildCount(); ++c)
                    if (const auto* node =
                            dynamic_cast<const CObjManStreamtrace*>(group->GetChild(c)))
                        node->GetStreamtrace()->Update(TStreamTransform());
    }
    state.counters["streamlines"] = static_cast<double>(channel.Seeds().size());
}
BENCHMARK(BM_AnimateByRibbons)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TraceTheSameSeeds(benchmark::State& state)
{
    TBenchChannel& channel = Channel();
    if (!channel.ready)
    {
        state.SkipWithError("the plot file could not be made");
        return;
    }
    if (channel.Seeds().empty())
        (void)channel.doc.GetStreamlinePart().OnAutoVisualize(kAnimateRibbonsCommand);
    const std::vector<TPoint3D> seeds = channel.Seeds();
    std::size_t points = 0;
    for (auto _ : state)
    {
        points = 0;
        for (const TPoint3D& seed : seeds)
        {
            CPlotStreamtrace line;
            line.SetSource(&channel.doc);
            line.AttachContext(channel.doc.GetTracingContext());
            const double at[3] = {seed.x, seed.y, seed.z};
            line.SetSeedPoint(at);
            line.Update(TStreamTransform());
            points += line.GetPoints().size();
        }
        benchmark::DoNotOptimize(points);
    }
    state.counters["streamlines"] = static_cast<double>(seeds.size());
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_TraceTheSameSeeds)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
