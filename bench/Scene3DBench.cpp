// The viewer's 3-D results view on 10^4 and 10^5 box components in a 1024 x 768 window of a
// surfaceless context: a frame (RenderScene) beside one glDrawArrays of the same triangles in
// the same camera (goal: at most 3 times the bare draw), and BuildScene at both sizes (goal:
// the 10^5 build at most 12 times the 10^4 one). The components' display lists compile with
// the first frame after a build, so the build is also measured together with that frame.
// Frames per second and LP_NUM_THREADS (the software rasteriser's threads) are reported; each
// ratio takes medians of rounds that run both of its sides one after the other.
#include "BenchFit.h"
#include "BenchSceneHost.h"

#include "viewer/views/scene3d/CPlot3DViewScene.h"
#include "viewer/views/scene3d/CSceneComponent.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/treenodes/CObjManComp.h"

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

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr UINT kParentTemplate = 64435;

struct TScene
{
    CPlot3DDoc doc;
    std::unique_ptr<CPlot3DViewScene> view;
    std::vector<float> triangles; // x y z nx ny nz per vertex, scene coordinates
    bool ok = false;
};

struct TBench : bench::TSceneHost
{
    std::map<int, std::unique_ptr<TScene>> scenes;

    TBench() : TSceneHost(kParentTemplate, "scene3d-bench") {}

    /// The scene of `count` boxes; `valueColoured`: each coloured by its surface values of T.
    TScene& Get(int count, bool valueColoured = false)
    {
        std::unique_ptr<TScene>& scene = scenes[valueColoured ? -count : count];
        if (scene)
            return *scene;
        scene = std::make_unique<TScene>();
        if (!OpenBoxes(scene->doc, count, valueColoured))
            return *scene;
        if (valueColoured)
            scene->doc.GetComponentsRoot()->SetAppearance(CObjManNode::kVariableColour);
        CPlot3DViewScene::TEnvironment environment;
        environment.settings = &settings;
        scene->view = std::make_unique<CPlot3DViewScene>(scene->doc, environment);
        if (!scene->view->CreateView(&parent, CRect(0, 0, kWidth, kHeight), 1000) ||
            !scene->view->HasScene())
            return *scene;
        const int strip[6][4] = {{0, 4, 2, 6}, {1, 3, 5, 7}, {0, 1, 4, 5},
                                 {2, 6, 3, 7}, {0, 2, 1, 3}, {4, 5, 6, 7}};
        const float normal[6][3] = {{-1, 0, 0}, {1, 0, 0},  {0, -1, 0},
                                    {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};
        for (const auto& component : scene->view->GetComponents())
        {
            const double* b = component->GetBox();
            for (int f = 0; f < 6; ++f)
                for (const int k : {0, 1, 2, 2, 1, 3})
                {
                    const int c = strip[f][k];
                    scene->triangles.insert(scene->triangles.end(),
                                            {float(c & 1 ? b[3] : b[0]), float(c & 2 ? b[4] : b[1]),
                                             float(c & 4 ? b[5] : b[2]), normal[f][0], normal[f][1],
                                             normal[f][2]});
                }
        }
        scene->ok = true;
        return *scene;
    }
};

TBench& Bench()
{
    static TBench s_bench;
    return s_bench;
}

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

using bench::Median;

/// The same triangles as one array, cleared and seen through the view's camera and light.
void BareDraw(TScene& scene)
{
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene.view->SetProjection(kWidth, kHeight, 1.0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0, 0, -8);
    glMultMatrixd(scene.view->GetRotation());
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glColor3ub(174, 64, 174);
    glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), scene.triangles.data());
    glNormalPointer(GL_FLOAT, 6 * sizeof(float), scene.triangles.data() + 3);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scene.triangles.size() / 6));
    glPopClientAttrib();
    glFinish();
}

TScene* Ready(benchmark::State& state, int count, bool valueColoured = false)
{
    TScene& scene = Bench().Get(count, valueColoured);
    if (!scene.ok || !scene.view->GetDrawable().MakeCurrent())
    {
        state.SkipWithError("no 3-D view with an OpenGL context");
        return nullptr;
    }
    return &scene;
}

void BM_Frame(benchmark::State& state)
{
    TScene* scene = Ready(state, static_cast<int>(state.range(0)));
    if (!scene)
        return;
    scene->view->RenderScene(0);
    for (auto _ : state)
        scene->view->RenderScene(0);
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_BareDraw(benchmark::State& state)
{
    TScene* scene = Ready(state, static_cast<int>(state.range(0)));
    if (!scene)
        return;
    BareDraw(*scene);
    for (auto _ : state)
        BareDraw(*scene);
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareDraw)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_BuildScene(benchmark::State& state)
{
    TScene* scene = Ready(state, static_cast<int>(state.range(0)));
    if (!scene)
        return;
    for (auto _ : state)
    {
        scene->view->FreeScene();
        scene->view->BuildScene();
    }
}
BENCHMARK(BM_BuildScene)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

/// A build and the first frame, which compiles the components' lists.
void BM_BuildSceneAndFirstFrame(benchmark::State& state)
{
    TScene* scene = Ready(state, static_cast<int>(state.range(0)));
    if (!scene)
        return;
    for (auto _ : state)
    {
        scene->view->FreeScene();
        scene->view->BuildScene();
        scene->view->RenderScene(0);
        glFinish();
    }
}
BENCHMARK(BM_BuildSceneAndFirstFrame)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

/// Boxes coloured by their surface values through the palette's texture: a frame, and a build
/// with its first frame (the compile of the lists).
void BM_ValueColouredFrame(benchmark::State& state)
{
    TScene* scene = Ready(state, static_cast<int>(state.range(0)), true);
    if (!scene)
        return;
    scene->view->RenderScene(0);
    for (auto _ : state)
        scene->view->RenderScene(0);
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ValueColouredFrame)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_ValueColouredBuildAndFirstFrame(benchmark::State& state)
{
    TScene* scene = Ready(state, static_cast<int>(state.range(0)), true);
    if (!scene)
        return;
    for (auto _ : state)
    {
        scene->view->FreeScene();
        scene->view->BuildScene();
        scene->view->RenderScene(0);
        glFinish();
    }
}
BENCHMARK(BM_ValueColouredBuildAndFirstFrame)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

/// Both goals, each ratio from rounds that run its two sides one after the other.
void BM_PairedGoals(benchmark::State& state)
{
    TScene* small = Ready(state, 10000);
    TScene* large = small ? Ready(state, 100000) : nullptr;
    if (!large)
        return;
    std::vector<double> frameOverBare[2], buildRatio, firstFrameRatio, frameSeconds[2];
    // The first frames compile the lists: the rounds time the frames after them.
    for (TScene* scene : {small, large})
    {
        (void)scene->view->GetDrawable().MakeCurrent();
        scene->view->RenderScene(0);
    }
    for (auto _ : state)
    {
        int i = 0;
        for (TScene* scene : {small, large})
        {
            (void)scene->view->GetDrawable().MakeCurrent();
            const double frame = Seconds([&] { scene->view->RenderScene(0); });
            const double bare = Seconds([&] { BareDraw(*scene); });
            frameSeconds[i].push_back(frame);
            frameOverBare[i++].push_back(frame / bare);
        }
        (void)small->view->GetDrawable().MakeCurrent();
        const double buildSmall = Seconds(
            [&]
            {
                small->view->FreeScene();
                small->view->BuildScene();
            });
        (void)large->view->GetDrawable().MakeCurrent();
        const double buildLarge = Seconds(
            [&]
            {
                large->view->FreeScene();
                large->view->BuildScene();
            });
        buildRatio.push_back(buildLarge / buildSmall);
        (void)small->view->GetDrawable().MakeCurrent();
        const double firstSmall = buildSmall + Seconds([&] { small->view->RenderScene(0); });
        (void)large->view->GetDrawable().MakeCurrent();
        const double firstLarge = buildLarge + Seconds([&] { large->view->RenderScene(0); });
        firstFrameRatio.push_back(firstLarge / firstSmall);
    }
    const double small3 = Median(frameOverBare[0]);
    const double large3 = Median(frameOverBare[1]);
    const double build = Median(buildRatio);
    const double withFrame = Median(firstFrameRatio);
    state.counters["frame_over_bare_1e4"] = small3;
    state.counters["frame_over_bare_1e5"] = large3;
    state.counters["build_1e5_over_1e4"] = build;
    state.counters["build_and_frame_1e5_over_1e4"] = withFrame;
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("LP_NUM_THREADS=%s\n", threads ? threads : "(unset)");
    std::printf("goal frame <= 3 x bare draw: 10^4 %.2f %s, 10^5 %.2f %s\n", small3,
                small3 <= 3 ? "met" : "MISSED", large3, large3 <= 3 ? "met" : "MISSED");
    std::printf("frames per second: 10^4 %.1f, 10^5 %.1f\n", 1 / Median(frameSeconds[0]),
                1 / Median(frameSeconds[1]));
    std::printf("goal BuildScene 10^5 <= 12 x 10^4: %.2f %s; with the first frame: %.2f %s\n",
                build, build <= 12 ? "met" : "MISSED", withFrame,
                withFrame <= 12 ? "met" : "MISSED");
}
BENCHMARK(BM_PairedGoals)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
} // namespace
