// The model's 3-D view on 10^5 box components in a 1024 x 768 view of a surfaceless context:
// DrawFrame beside one glDrawArrays of the same triangles (goal: at most 3 times its frame),
// PickObject at the middle (goal: at most 2 frames) and a rubber band over the whole window
// (goal: at most 10 frames). Frames and picks per second are reported; the goals come from
// rounds that take each side of a ratio next to the other.
#include "BenchFit.h"
#include "BenchViewModel.h"

#include "views/model3d/C3DDrawList.h"
#include "views/model3d/C3DView.h"

#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"

#include "document/CSorvikDoc.h"

#include "common/looks/IColorLookupTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"

#include "foundation/UpdateHints.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kComponents = 100000;
constexpr UINT kParentTemplate = 64434;

struct TBench
{
    bench::TViewBenchServices services{kParentTemplate, "view3d-bench-parent"};
    std::unique_ptr<CSorvikDoc> doc;
    std::unique_ptr<C3DView> view;
    std::vector<float> triangles; // x y z nx ny nz per vertex
    bool ok = false;

    TBench()
    {
        if (!services.parentCreated)
            return;
        doc = std::make_unique<CSorvikDoc>();
        doc->InitNewDocument();
        CInteriorObj* interior = doc->GetPackageRoot()->GetInterior();
        bench::AddBoxGrid(*interior, kComponents, false);
        view = std::make_unique<C3DView>();
        if (!view->CreateView(services.parent, 1000, doc.get()))
            return;
        view->MoveWindow(0, 0, kWidth, kHeight);
        if (!view->HasContext() || !view->MakeCurrent())
            return;
        view->OnUpdate(nullptr, kHintProjectLoaded, nullptr);
        const int strip[6][4] = {{0, 4, 2, 6}, {1, 3, 5, 7}, {0, 1, 4, 5},
                                 {2, 6, 3, 7}, {0, 2, 1, 3}, {4, 5, 6, 7}};
        const float normal[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0},
                                    {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};
        for (const auto& entry : view->GetDrawList().GetEntries())
        {
            if (entry->object->IsPackage())
                continue;
            const TBox3D& box = entry->object->m_box;
            for (int f = 0; f < 6; ++f)
                for (const int k : {0, 1, 2, 2, 1, 3})
                {
                    const int c = strip[f][k];
                    triangles.insert(triangles.end(),
                                     {float(c & 1 ? box.max.x : box.min.x),
                                      float(c & 2 ? box.max.y : box.min.y),
                                      float(c & 4 ? box.max.z : box.min.z), normal[f][0],
                                      normal[f][1], normal[f][2]});
                }
        }
        ok = true;
    }
};

TBench& Bench()
{
    static TBench s_bench;
    return s_bench;
}

/// The view's context current with its camera; false (the benchmark skipped) without one.
bool Ready(benchmark::State& state)
{
    TBench& bench = Bench();
    if (!bench.ok)
    {
        state.SkipWithError("no view with an OpenGL context");
        return false;
    }
    (void)bench.view->MakeCurrent();
    bench.view->SetupProjection();
    return true;
}

/// Runs `work` per iteration after one run to warm the rasteriser; the rate goes on record.
void Run(benchmark::State& state, const std::string& name, const std::function<void()>& work)
{
    if (!Ready(state))
        return;
    work();
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        work();
        glFinish();
    }
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (state.iterations() > 0 && elapsed > 0)
        bench::CRunRecord::Get().SetRate(name, static_cast<double>(state.iterations()) / elapsed);
}

/// The same triangles as one array, in the frame's camera and light.
void BareDraw()
{
    TBench& bench = Bench();
    bench.view->BeginFrame();
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glColor3ub(0, 0, 255);
    glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), bench.triangles.data());
    glNormalPointer(GL_FLOAT, 6 * sizeof(float), bench.triangles.data() + 3);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(bench.triangles.size() / 6));
    glPopClientAttrib();
    glPopName();
}

void BM_DrawFrame(benchmark::State& state)
{
    Run(state, "frame", [] { Bench().view->DrawFrame(); });
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_BareDraw(benchmark::State& state)
{
    Run(state, "bare", BareDraw);
}
BENCHMARK(BM_BareDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PickObject(benchmark::State& state)
{
    Run(state, "pick", [] {
        benchmark::DoNotOptimize(Bench().view->PickObject(kWidth / 2, kHeight / 2).node);
    });
}
BENCHMARK(BM_PickObject)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_WholeWindowRubberBand(benchmark::State& state)
{
    Run(state, "band", [] {
        benchmark::DoNotOptimize(
            Bench().view->PickObjectsInRect(CRect(0, 0, kWidth, kHeight)).size());
    });
}
BENCHMARK(BM_WholeWindowRubberBand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

/// Seconds of `work`, the rasteriser's included.
double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

using bench::Median;

/// The goals measured so that both sides of each ratio see the same machine: every round
/// takes a frame, a bare draw, a pick and a frame again, and the band between two frames;
/// the ratios are of medians. (Measured apart, the sides met whatever load the shared
/// machine had at their time.)
std::map<std::string, double>& PairedRatios()
{
    static std::map<std::string, double> s_ratios;
    return s_ratios;
}

void BM_PairedGoals(benchmark::State& state)
{
    if (!Ready(state))
        return;
    const auto frame = [] { Bench().view->DrawFrame(); };
    const auto bare = [] { BareDraw(); };
    const auto pick = [] {
        benchmark::DoNotOptimize(Bench().view->PickObject(kWidth / 2, kHeight / 2).node);
    };
    const auto band = [] {
        benchmark::DoNotOptimize(
            Bench().view->PickObjectsInRect(CRect(0, 0, kWidth, kHeight)).size());
    };
    for (int i = 0; i < 2; ++i)
    {
        (void)Seconds(frame);
        (void)Seconds(bare);
        (void)Seconds(pick);
    }
    std::vector<double> frameOverBare, pickFrames, bandFrames;
    int round = 0;
    for (auto _ : state)
    {
        const double before = Seconds(frame);
        const double bareTime = Seconds(bare);
        const double pickTime = Seconds(pick);
        const double after = Seconds(frame);
        const double frameTime = (before + after) / 2;
        frameOverBare.push_back(frameTime / bareTime);
        pickFrames.push_back(pickTime / frameTime);
        // The band is long: every third round.
        if (round++ % 3 == 0)
        {
            const double bandTime = Seconds(band);
            bandFrames.push_back(bandTime / ((after + Seconds(frame)) / 2));
        }
    }
    PairedRatios()["frame_over_bare"] = Median(frameOverBare);
    PairedRatios()["pick_in_frames"] = Median(pickFrames);
    PairedRatios()["band_in_frames"] = Median(bandFrames);
    for (const auto& [name, value] : PairedRatios())
        state.counters[name] = value;
}
BENCHMARK(BM_PairedGoals)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

/// The goals, as frames of DrawFrame and of the bare draw.
void BM_Goals(benchmark::State& state)
{
    for (auto _ : state)
    {
    }
    const bench::CRunRecord& record = bench::CRunRecord::Get();
    // The paired measurement when it ran, else the benchmarks apart.
    const auto paired = [](const std::string& name, double apart) {
        const auto found = PairedRatios().find(name);
        return found != PairedRatios().end() ? found->second : apart;
    };
    const double frameOverBare = paired("frame_over_bare", record.Ratio("bare", "frame"));
    const double pickFrames = paired("pick_in_frames", record.Ratio("frame", "pick"));
    const double bandFrames = paired("band_in_frames", record.Ratio("frame", "band"));
    state.counters["frame_over_bare"] = frameOverBare;
    state.counters["pick_in_frames"] = pickFrames;
    state.counters["band_in_frames"] = bandFrames;
    const bool met = frameOverBare <= 3.0 && pickFrames <= 2.0 && bandFrames <= 10.0;
    state.SetLabel(met ? "goals met" : "goals missed");
}
BENCHMARK(BM_Goals)->Iterations(1);
} // namespace
