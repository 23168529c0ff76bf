// The box routines' immediate-mode drawing against one array draw of the same geometry:
// 100 000 boxes (faces through GLDrawBoxFaces, edges through GLDrawBoxEdges) into a
// 1024 x 768 framebuffer of a surfaceless context. Goal: a frame of the routines takes at
// most 1.5 times the array draw's. The frames per second of both are reported, and the
// software rasteriser's thread count (LP_NUM_THREADS; unset: one per core).
#include "BenchFit.h"

#include "common/gl/GLPrimitives.h"
#include "foundation/TBoxPiece.h"
#include "platform/gl/CGLOffscreenSurface.h"

#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kBoxes = 100000;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

/// The picture and the boxes, made once for the run.
struct TScene
{
    CGLOffscreenSurface surface;
    std::vector<TBox3D> boxes;
    std::vector<float> triangles; // x y z nx ny nz per vertex
    std::vector<float> lines;
    bool ok = false;

    TScene()
    {
        ok = surface.Create(kWidth, kHeight, true);
        if (!ok)
            return;
        // A 400 x 250 grid of small boxes filling the picture.
        const int across = 400;
        for (int i = 0; i < kBoxes; ++i)
        {
            const double x = -1 + 2.0 * (i % across) / across;
            const double y = -1 + 2.0 * (i / across) / (kBoxes / across);
            boxes.emplace_back(TPoint3D{x, y, -0.5}, TPoint3D{x + 0.004, y + 0.006, 0.5});
        }
        // The same geometry as arrays: two triangles per face, one segment per edge.
        const int strip[6][4] = {{0, 4, 2, 6}, {1, 3, 5, 7}, {0, 1, 4, 5},
                                 {2, 6, 3, 7}, {0, 2, 1, 3}, {4, 5, 6, 7}};
        const float normal[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0},
                                    {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};
        const int edges[12][2] = {{0, 1}, {2, 3}, {6, 7}, {4, 5}, {0, 2}, {4, 6},
                                  {5, 7}, {1, 3}, {0, 4}, {1, 5}, {3, 7}, {2, 6}};
        auto put = [](std::vector<float>& out, const TPoint3D& p, const float* n) {
            out.insert(out.end(), {float(p.x), float(p.y), float(p.z), n[0], n[1], n[2]});
        };
        for (const TBox3D& box : boxes)
        {
            for (int f = 0; f < 6; ++f)
                for (const int k : {0, 1, 2, 2, 1, 3})
                    put(triangles, BoxCorner(box, strip[f][k]), normal[f]);
            for (const auto& e : edges)
            {
                const float n[3] = {0, 0, 1};
                put(lines, BoxCorner(box, e[0]), n);
                put(lines, BoxCorner(box, e[1]), n);
            }
        }
    }

    void BeginFrame()
    {
        (void)surface.MakeCurrent();
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotated(20, 1, 1, 0);
    }
};

TScene& Scene()
{
    static TScene s_scene;
    return s_scene;
}

std::string ThreadsLabel()
{
    const char* threads = std::getenv("LP_NUM_THREADS");
    return std::string("LP_NUM_THREADS=") + (threads ? threads : "unset");
}

void RunFrames(benchmark::State& state, const char* name, void (*draw)(TScene&))
{
    TScene& scene = Scene();
    if (!scene.ok)
    {
        state.SkipWithError("no surfaceless OpenGL context");
        return;
    }
    // One frame first, so that neither side pays for the rasteriser's first compiles.
    scene.BeginFrame();
    draw(scene);
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        scene.BeginFrame();
        draw(scene);
        glFinish();
    }
    // Wall time: the rasteriser's own threads do much of the work.
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                               benchmark::Counter::kIsRate);
    state.SetLabel(ThreadsLabel());
    if (state.iterations() > 0 && elapsed > 0)
        bench::CRunRecord::Get().SetRate(name, static_cast<double>(state.iterations()) / elapsed);
}

void BM_BoxRoutines(benchmark::State& state)
{
    RunFrames(state, "routines", [](TScene& scene) {
        glColor3ub(0, 0, 255);
        for (const TBox3D& box : scene.boxes)
            GLDrawBoxFaces(box, 0x3F, true, nullptr);
        glColor3ub(0, 0, 0);
        for (const TBox3D& box : scene.boxes)
            GLDrawBoxEdges(box, 0xFFF00, true);
    });
}
BENCHMARK(BM_BoxRoutines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_OneArrayDraw(benchmark::State& state)
{
    RunFrames(state, "arrays", [](TScene& scene) {
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glColor3ub(0, 0, 255);
        glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), scene.triangles.data());
        glNormalPointer(GL_FLOAT, 6 * sizeof(float), scene.triangles.data() + 3);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scene.triangles.size() / 6));
        glColor3ub(0, 0, 0);
        glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), scene.lines.data());
        glNormalPointer(GL_FLOAT, 6 * sizeof(float), scene.lines.data() + 3);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(scene.lines.size() / 6));
        glPopClientAttrib();
    });
}
BENCHMARK(BM_OneArrayDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// The goal: the routines' frame time over the array draw's (their rates the other way).
void BM_RoutinesOverArrays(benchmark::State& state)
{
    for (auto _ : state)
    {
    }
    const double ratio = bench::CRunRecord::Get().Ratio("arrays", "routines");
    if (std::isnan(ratio))
    {
        state.SkipWithError("both frame benchmarks must run first");
        return;
    }
    state.counters["time_ratio"] = ratio;
    state.counters["goal"] = 1.5;
    state.SetLabel(ThreadsLabel() + (ratio <= 1.5 ? "; goal met" : "; goal missed"));
}
BENCHMARK(BM_RoutinesOverArrays)->Iterations(1);
} // namespace
