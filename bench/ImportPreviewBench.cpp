// The import window's preview drawing 200 bodies of 10^4 triangles each (solid, with their
// wireframes over them) into a 1024 x 768 view of a surfaceless context, beside one
// glDrawArrays of the same triangles. Goal: a preview frame takes at most 2 times the bare
// array draw's frame. The two sides' frames alternate and the medians of their processor
// times (the rasteriser's threads included) are divided: a busy machine stretches the wall
// clock of both sides unevenly.
#include "BenchFit.h"

#include "exchange/model/dialog/C3DViewStl.h"
#include "exchange/model/dialog/CStlImportWnd.h"

#include "document/CSorvikDoc.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kBodies = 200;
constexpr int kTriangles = 10000;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr double kGoal = 2.0;

/// A binary STL file of a closed, finely cut sphere of about `count` triangles.
void WriteSphere(const std::string& path, int count)
{
    const int rings = static_cast<int>(std::sqrt(count / 2.0));
    const int segments = count / (2 * rings);
    std::vector<std::array<float, 9>> tris;
    auto point = [&](int ring, int segment)
    {
        const double theta = M_PI * ring / rings;
        const double phi = 2 * M_PI * segment / segments;
        // Each pole is one corner, not a ring of nearly equal ones.
        const double sine = ring == 0 || ring == rings ? 0.0 : std::sin(theta);
        return std::array<float, 3>{static_cast<float>(10 * sine * std::cos(phi)),
                                    static_cast<float>(10 * sine * std::sin(phi)),
                                    static_cast<float>(10 * std::cos(theta))};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
        {
            // The last segment ends where the first begins, on the very same corners.
            const int next = (s + 1) % segments;
            const auto a = point(r, s), b = point(r + 1, s), c = point(r + 1, next),
                       d = point(r, next);
            tris.push_back({a[0], a[1], a[2], b[0], b[1], b[2], c[0], c[1], c[2]});
            tris.push_back({a[0], a[1], a[2], c[0], c[1], c[2], d[0], d[1], d[2]});
        }
    std::ofstream out(path, std::ios::binary);
    char header[80] = {};
    out.write(header, sizeof header);
    const auto n = static_cast<std::uint32_t>(tris.size());
    out.write(reinterpret_cast<const char*>(&n), 4);
    for (const auto& t : tris)
    {
        const float normal[3] = {0, 0, 0};
        out.write(reinterpret_cast<const char*>(normal), sizeof normal);
        out.write(reinterpret_cast<const char*>(t.data()), 9 * sizeof(float));
        const std::uint16_t attribute = 0;
        out.write(reinterpret_cast<const char*>(&attribute), 2);
    }
}

struct TBench
{
    CHeadlessHost host;
    CSorvikDoc doc;
    CStlImportWnd window;
    std::vector<float> triangles; // x y z nx ny nz per vertex
    bool ok = false;

    TBench()
    {
        SetCurrentStringTable("sorvik");
        host.Install();
        doc.InitNewDocument();
        const std::string path =
            (std::filesystem::temp_directory_path() / "import-preview-bench.stl").string();
        WriteSphere(path, kTriangles);
        if (!window.CreateImportWnd(&doc, nullptr) || !window.GetPreview())
            return;
        window.GetPreview()->MoveWindow(0, 0, kWidth, kHeight);
        if (!window.GetPreview()->HasContext())
            return;
        // The same file 200 times, each body moved to its own place in a 20 x 10 grid.
        window.OnDropFiles(std::vector<CString>(kBodies, CString(path.c_str())));
        std::filesystem::remove(path);
        const auto& bodies = window.GetBodies();
        for (std::size_t i = 1; i < bodies.size(); ++i)
        {
            CStlObject& body = *bodies[i];
            const double dx = 25.0 * static_cast<double>((i - 1) % 20);
            const double dy = 25.0 * static_cast<double>((i - 1) / 20);
            for (int t = 0; t < body.m_triangles.GetCount(); ++t)
            {
                StlTriangle& tri = body.m_triangles[t];
                for (double* p : {tri.p1, tri.p2, tri.p3})
                {
                    p[0] += dx;
                    p[1] += dy;
                    triangles.insert(triangles.end(),
                                     {float(p[0]), float(p[1]), float(p[2]), float(tri.normal[0]),
                                      float(tri.normal[1]), float(tri.normal[2])});
                }
            }
            body.m_min[0] += dx;
            body.m_max[0] += dx;
            body.m_min[1] += dy;
            body.m_max[1] += dy;
        }
        window.UpdateExtents();
        ok = bodies.size() == kBodies + 1;
    }
};

TBench& Bench()
{
    static TBench s_bench;
    return s_bench;
}

/// The processor time the process has used, seconds.
double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double PreviewFrame(TBench& bench)
{
    const double start = ProcessSeconds();
    (void)bench.window.GetPreview()->MakeCurrent();
    bench.window.GetPreview()->DrawScene();
    glFinish();
    return ProcessSeconds() - start;
}

double BareFrame(TBench& bench)
{
    const double start = ProcessSeconds();
    C3DViewStl& view = *bench.window.GetPreview();
    (void)view.MakeCurrent();
    view.SetupProjection();
    view.BeginFrame();
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glColor3ub(192, 192, 192);
    glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), bench.triangles.data());
    glNormalPointer(GL_FLOAT, 6 * sizeof(float), bench.triangles.data() + 3);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(bench.triangles.size() / 6));
    glPopClientAttrib();
    glFinish();
    return ProcessSeconds() - start;
}

/// Argument: the display, 1 solid (the goal's) or 0 wireframe only.
void BM_PreviewOverBare(benchmark::State& state)
{
    TBench& bench = Bench();
    if (!bench.ok)
    {
        state.SkipWithError("no preview with an OpenGL context");
        return;
    }
    const int display = static_cast<int>(state.range(0));
    bench.window.GetPreview()->SetDisplayMode(display);
    for (int i = 0; i < 2; ++i)
    {
        (void)PreviewFrame(bench);
        (void)BareFrame(bench);
    }
    std::vector<double> preview, bare;
    for (auto _ : state)
    {
        const bool previewFirst = preview.size() % 2 == 0;
        if (previewFirst)
            preview.push_back(PreviewFrame(bench));
        bare.push_back(BareFrame(bench));
        if (!previewFirst)
            preview.push_back(PreviewFrame(bench));
    }
    const double ratio = bench::Median(preview) / bench::Median(bare);
    state.counters["preview_ms"] = 1e3 * bench::Median(preview);
    state.counters["bare_ms"] = 1e3 * bench::Median(bare);
    state.counters["preview_over_bare"] = ratio;
    if (display == 1)
        state.counters["goal_met"] = ratio <= kGoal ? 1 : 0;
    std::printf("%s: preview %.1f ms, one array draw %.1f ms: %.2f times%s\n",
                display == 1 ? "solid" : "wireframe", 1e3 * bench::Median(preview),
                1e3 * bench::Median(bare), ratio,
                display == 1 ? (ratio <= kGoal ? " (goal <= 2: met)" : " (goal <= 2: NOT met)")
                             : "");
}
BENCHMARK(BM_PreviewOverBare)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(7);
} // namespace
