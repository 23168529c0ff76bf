// The 3-D results view's hover pick and the document's state snapshots. A hover pick (the 3 x
// 3 pixel selection under the pointer, with the measure's snap points drawn) over 10^4 box
// components beside one full frame of the same scene in a 1024 x 768 window of a surfaceless
// context (goal: at most 2 frames); CaptureState plus ApplyState of the node states of a
// components tree of 10^5 nodes beside a plain pre-order copy of their flag words (goal: at most
// 4 times). Each ratio takes medians of rounds that run both of its sides one after the other;
// the frame and the pick in wall time (the rasteriser's threads), the snapshots in the thread's
// processor time.
#include "BenchFit.h"
#include "BenchSceneHost.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/document/CPlot3DState.h"

#include "viewer/treenodes/CObjManComp.h"
#include "viewer/treenodes/CObjManNode.h"

#include "viewer/settings/CModelViewSettings.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr UINT kParentTemplate = 64437;

struct TBench : bench::TSceneHost
{
    CPlot3DDoc sceneDoc; // 10^4 components, with the view
    std::unique_ptr<CPlot3DViewScene> view;
    CPlot3DDoc treeDoc; // 10^5 components, no view
    bool sceneOk = false;
    bool treeOk = false;

    TBench() : TSceneHost(kParentTemplate, "scene3d-pick-bench")
    {
        sceneOk = OpenBoxes(sceneDoc, 10000);
        if (sceneOk)
        {
            CPlot3DViewScene::TEnvironment environment;
            environment.settings = &settings;
            view = std::make_unique<CPlot3DViewScene>(sceneDoc, environment);
            sceneOk =
                view->CreateView(&parent, CRect(0, 0, kWidth, kHeight), 1000) && view->HasScene();
            if (sceneOk)
                view->SetMeasureMode(true);
        }
        treeOk = OpenBoxes(treeDoc, 100000);
    }
};

TBench& Bench()
{
    static TBench s_bench;
    return s_bench;
}

/// Wall time: the software rasteriser draws on threads of its own.
double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// The calling thread's processor time, for work that runs on it alone: the machine the
/// benchmarks share may be busy.
double ThreadSeconds(const std::function<void()>& work)
{
    const double start = bench::ThreadSeconds();
    work();
    return bench::ThreadSeconds() - start;
}

/// A pointer over the middle of the scene, moving a little between picks.
CPoint HoverPoint(int i)
{
    return CPoint(kWidth / 2 + (i % 7) * 3, kHeight / 2 + (i % 5) * 3);
}

void CopyFlags(const CObjManNode& node, std::vector<std::uint32_t>& flags)
{
    flags.push_back(node.GetFlags());
    if (const auto* group = dynamic_cast<const CObjManGroup*>(&node))
        for (int i = 0; i < group->GetChildCount(); ++i)
            CopyFlags(*group->GetChild(i), flags);
}

void BM_HoverPick(benchmark::State& state)
{
    TBench& bench = Bench();
    if (!bench.sceneOk || !bench.view->GetDrawable().MakeCurrent())
    {
        state.SkipWithError("no 3-D view with an OpenGL context");
        return;
    }
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.view->UpdateHoverVertex(HoverPoint(i++)));
}
BENCHMARK(BM_HoverPick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Frame(benchmark::State& state)
{
    TBench& bench = Bench();
    if (!bench.sceneOk || !bench.view->GetDrawable().MakeCurrent())
    {
        state.SkipWithError("no 3-D view with an OpenGL context");
        return;
    }
    for (auto _ : state)
    {
        bench.view->RenderScene(0);
        glFinish();
    }
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_CaptureApplyNodeStates(benchmark::State& state)
{
    TBench& bench = Bench();
    if (!bench.treeOk)
    {
        state.SkipWithError("no document of 10^5 components");
        return;
    }
    for (auto _ : state)
    {
        std::unique_ptr<CPlot3DState> snapshot =
            bench.treeDoc.GetHistoryPart().CaptureState(CPlot3DDoc::partObjects, nullptr);
        bench.treeDoc.GetHistoryPart().ApplyState(snapshot.get());
    }
}
BENCHMARK(BM_CaptureApplyNodeStates)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_CopyFlagWords(benchmark::State& state)
{
    TBench& bench = Bench();
    if (!bench.treeOk)
    {
        state.SkipWithError("no document of 10^5 components");
        return;
    }
    std::vector<std::uint32_t> flags;
    for (auto _ : state)
    {
        flags.clear();
        CopyFlags(*bench.treeDoc.GetComponentsRoot(), flags);
        benchmark::DoNotOptimize(flags.data());
    }
    state.counters["nodes"] = static_cast<double>(flags.size());
}
BENCHMARK(BM_CopyFlagWords)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

/// Both goals, each ratio from rounds that run its two sides one after the other.
void BM_PairedGoals(benchmark::State& state)
{
    TBench& bench = Bench();
    if (!bench.sceneOk || !bench.treeOk || !bench.view->GetDrawable().MakeCurrent())
    {
        state.SkipWithError("no scene or no tree");
        return;
    }
    std::vector<double> pickOverFrame, stateOverCopy;
    std::vector<std::uint32_t> flags;
    int i = 0;
    for (auto _ : state)
    {
        const double frame = Seconds(
            [&]
            {
                bench.view->RenderScene(0);
                glFinish();
            });
        const double pick = Seconds([&] { (void)bench.view->UpdateHoverVertex(HoverPoint(i++)); });
        pickOverFrame.push_back(pick / frame);
        const double copy = ThreadSeconds(
            [&]
            {
                flags.clear();
                CopyFlags(*bench.treeDoc.GetComponentsRoot(), flags);
            });
        const double states = ThreadSeconds(
            [&]
            {
                std::unique_ptr<CPlot3DState> snapshot =
                    bench.treeDoc.GetHistoryPart().CaptureState(CPlot3DDoc::partObjects, nullptr);
                bench.treeDoc.GetHistoryPart().ApplyState(snapshot.get());
            });
        stateOverCopy.push_back(states / copy);
    }
    const double pick = bench::Median(pickOverFrame);
    const double states = bench::Median(stateOverCopy);
    state.counters["pick_over_frame"] = pick;
    state.counters["states_over_flag_copy"] = states;
    std::printf("nodes in the tree: %zu\n", flags.size());
    std::printf("goal hover pick <= 2 frames (10^4 components): %.2f %s\n", pick,
                pick <= 2 ? "met" : "MISSED");
    std::printf("goal CaptureState + ApplyState <= 4 x flag copy (10^5 nodes): %.2f %s\n", states,
                states <= 4 ? "met" : "MISSED");
}
BENCHMARK(BM_PairedGoals)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);
} // namespace
