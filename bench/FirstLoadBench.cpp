// The first load a user waits for: the viewer opening a result of 10^6 cells (100^3 cells of
// one grid, the solver's five node fields T, p, V_x, V_y, V_z and its velocity vector, a
// hundred box components with surface temperatures) into a fresh process, through its reader,
// its fields, its document and the first frame of its 3-D view, beside ParaView's legacy VTK
// reader of the same node values (T, p and the velocity on the same rectilinear grid, binary)
// in pvpython. Goal: the viewer's first load at most half of ParaView's.
//
// Every round forks a child that makes the window host, the document and an empty 3-D view,
// then times the open and the first frame: nothing is reused from an earlier load (the heap
// and the arrays are new, as when a user opens a result). Then pvpython times its reader's
// proxy and its first pipeline update (its start and import are left out). The two run back
// to back, the viewer first; the counters give the medians, the ratio's median and its spread.
// Without pvpython (`tools/install-deps --paraview`) the ParaView side is skipped with a
// message and only the viewer's time is given. Run it pinned to one core under xvfb-run.
#include "BenchFit.h"
#include "BenchSceneHost.h"

#include "viewer/document/CPlot3DDoc.h"
#include "viewer/views/scene3d/CPlot3DViewScene.h"

#include "external/plotfile/CPlotFileWriter.h"

#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kCells = 100; // per axis: 10^6 cells, 101^3 nodes
constexpr int kNodes = kCells + 1;
constexpr int kComponents = 100;
constexpr UINT kParentTemplate = 64436;

std::filesystem::path Folder()
{
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("first-load-" + std::to_string(::getpid()));
    return folder;
}

float Coordinate(int i)
{
    return 0.001f * static_cast<float>(i);
}

/// The value of field `f` (0 T, 1 p, 2..4 velocity) at node `n`: values that vary over the
/// domain, so that ranges and colours are not trivial.
float NodeValue(int f, std::size_t n)
{
    switch (f)
    {
    case 0:
        return 293.0f + static_cast<float>(n % 1000) * 0.01f;
    case 1:
        return -0.5f + static_cast<float>(n % 977) * 0.001f;
    default:
        return static_cast<float>((n * static_cast<std::size_t>(f)) % 777) * 0.001f - 0.3f;
    }
}

TPlotFileModel ResultModel()
{
    TPlotFileModel model;
    model.title = "Steady state";
    const char* names[] = {"T", "p", "V_x", "V_y", "V_z"};
    for (int v = 0; v < 5; ++v)
        model.variables.push_back({names[v], names[v], v == 0 ? 7 : 3, 0, 3, {0, 0, 0}});
    model.variables.push_back({"V", "Velocity", 3, 1, 3, {3, 4, 5}});
    TPlotGrid grid;
    grid.id = 1;
    for (std::vector<float>& axis : grid.axes)
        for (int i = 0; i < kNodes; ++i)
            axis.push_back(Coordinate(i));
    model.grids.push_back(grid);
    TPlotStep step;
    const std::size_t nodes = static_cast<std::size_t>(kNodes) * kNodes * kNodes;
    for (int f = 0; f < 5; ++f)
    {
        TPlotField field;
        field.variableIndex = f + 1;
        field.blocks.push_back({1, std::vector<float>(nodes)});
        for (std::size_t n = 0; n < nodes; ++n)
            field.blocks[0].values[n] = NodeValue(f, n);
        step.fields.push_back(std::move(field));
    }
    // Blocks of 4 x 4 x 4 cells on a 10 x 10 plan in the middle layer.
    for (int c = 0; c < kComponents; ++c)
    {
        TPlotComponentRecord record;
        record.name = "Block " + std::to_string(c);
        record.gridId = 1;
        const int i = 5 + 9 * (c % 10), j = 5 + 9 * (c / 10);
        record.box = {i, i + 4, j, j + 4, 48, 52};
        record.surfaceVariableCount = 1;
        // Each face group holds two layers of (4+1) x (4+1) nodes.
        std::vector<float> values(3 * 2 * 25);
        for (std::size_t v = 0; v < values.size(); ++v)
            values[v] = 320.0f + static_cast<float>((c + static_cast<int>(v)) % 40);
        step.surfaceValues.push_back({{1, values}});
        step.deviceParams.emplace_back();
        model.components.push_back(record);
    }
    model.steps.push_back(std::move(step));
    return model;
}

void AppendBigEndian(std::string& out, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((bits >> shift) & 0xff));
}

/// The same node values as a legacy VTK file, binary, for ParaView.
std::string LegacyVtk()
{
    const std::size_t nodes = static_cast<std::size_t>(kNodes) * kNodes * kNodes;
    std::string out = "# vtk DataFile Version 3.0\nresult\nBINARY\nDATASET RECTILINEAR_GRID\n";
    out += "DIMENSIONS " + std::to_string(kNodes) + " " + std::to_string(kNodes) + " " +
           std::to_string(kNodes) + "\n";
    for (const char axis : {'X', 'Y', 'Z'})
    {
        out += std::string(1, axis) + "_COORDINATES " + std::to_string(kNodes) + " float\n";
        for (int i = 0; i < kNodes; ++i)
            AppendBigEndian(out, Coordinate(i));
        out += "\n";
    }
    out.reserve(out.size() + 5 * 4 * nodes + 256);
    out += "POINT_DATA " + std::to_string(nodes) + "\n";
    for (int f = 0; f < 2; ++f)
    {
        out += std::string("SCALARS ") + (f == 0 ? "T" : "p") + " float 1\nLOOKUP_TABLE default\n";
        for (std::size_t n = 0; n < nodes; ++n)
            AppendBigEndian(out, NodeValue(f, n));
        out += "\n";
    }
    out += "VECTORS V float\n";
    for (std::size_t n = 0; n < nodes; ++n)
        for (int f = 2; f < 5; ++f)
            AppendBigEndian(out, NodeValue(f, n));
    out += "\n";
    return out;
}

constexpr const char* kParaViewScript = R"(import sys, time
from paraview.simple import LegacyVTKReader
start = time.perf_counter()
reader = LegacyVTKReader(FileNames=[sys.argv[1]])
reader.UpdatePipeline()
print("seconds %.6f" % (time.perf_counter() - start))
print("points %d" % reader.GetDataInformation().GetNumberOfPoints())
)";

struct TFiles
{
    std::string plot, vtk, script;
    bool ok = false;
};

const TFiles& Files()
{
    static const TFiles files = []
    {
        TFiles made;
        std::filesystem::create_directories(Folder());
        made.plot = (Folder() / "result.plt").string();
        made.vtk = (Folder() / "result.vtk").string();
        made.script = (Folder() / "read.py").string();
        std::string cause;
        if (!CPlotFileWriter::Write(made.plot, ResultModel(), cause))
        {
            std::fprintf(stderr, "cannot write %s: %s\n", made.plot.c_str(), cause.c_str());
            return made;
        }
        std::ofstream(made.vtk, std::ios::binary) << LegacyVtk();
        std::ofstream(made.script) << kParaViewScript;
        std::atexit([] { std::filesystem::remove_all(Folder()); });
        made.ok = true;
        return made;
    }();
    return files;
}

/// The viewer's first load in a new process: its seconds, or a negative value on failure.
double ViewerFirstLoadSeconds(const std::string& path)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0)
    {
        ::close(fds[0]);
        double seconds = -1;
        {
            bench::TSceneHost host(kParentTemplate, "first-load-bench");
            CPlot3DDoc doc;
            doc.SetComponentDataFactory([] { return nullptr; });
            doc.SetModelViewSettings(&host.settings);
            CPlot3DViewScene::TEnvironment environment;
            environment.settings = &host.settings;
            CPlot3DViewScene view(doc, environment);
            if (view.CreateView(&host.parent, CRect(0, 0, 1024, 768), 1000))
            {
                const auto start = std::chrono::steady_clock::now();
                const bool opened = doc.OpenDocumentFile(path.c_str()) && view.HasScene() &&
                                    view.GetDrawable().MakeCurrent();
                if (opened)
                {
                    view.RenderScene(0);
                    glFinish();
                    seconds =
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                            .count();
                }
            }
        }
        (void)!::write(fds[1], &seconds, sizeof seconds);
        ::close(fds[1]);
        std::fflush(nullptr);
        ::_exit(0);
    }
    ::close(fds[1]);
    double seconds = -1;
    if (::read(fds[0], &seconds, sizeof seconds) != static_cast<ssize_t>(sizeof seconds))
        seconds = -1;
    ::close(fds[0]);
    int status = 0;
    (void)::waitpid(child, &status, 0);
    return seconds;
}

bool HavePvpython()
{
    return std::system("command -v pvpython >/dev/null 2>&1") == 0;
}

/// ParaView's read of the same values in pvpython: its seconds, or a negative value.
double ParaViewReadSeconds(const TFiles& files)
{
    const std::string command = "pvpython " + files.script + " " + files.vtk + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    double seconds = -1;
    long long points = 0;
    char line[256];
    while (std::fgets(line, sizeof line, pipe))
    {
        (void)std::sscanf(line, "seconds %lf", &seconds);
        (void)std::sscanf(line, "points %lld", &points);
    }
    ::pclose(pipe);
    return points == static_cast<long long>(kNodes) * kNodes * kNodes ? seconds : -1;
}

void BM_FirstLoadBesideParaView(benchmark::State& state)
{
    const TFiles& files = Files();
    if (!files.ok)
    {
        state.SkipWithError("the result files were not written");
        return;
    }
    const bool paraview = HavePvpython();
    if (!paraview)
        std::printf("pvpython is absent (tools/install-deps --paraview): the ParaView side "
                    "is skipped\n");
    std::vector<double> ours, theirs, ratios;
    for (auto _ : state)
    {
        const double viewer = ViewerFirstLoadSeconds(files.plot);
        if (viewer < 0)
        {
            state.SkipWithError("the viewer did not open the result");
            return;
        }
        ours.push_back(viewer);
        if (!paraview)
            continue;
        const double reader = ParaViewReadSeconds(files);
        if (reader <= 0)
        {
            state.SkipWithError("pvpython did not read the result");
            return;
        }
        theirs.push_back(reader);
        ratios.push_back(viewer / reader);
    }
    state.counters["viewer_ms"] = 1e3 * bench::Median(ours);
    if (!paraview)
        return;
    const double ratio = bench::Median(ratios);
    const auto [least, most] = std::minmax_element(ratios.begin(), ratios.end());
    state.counters["paraview_ms"] = 1e3 * bench::Median(theirs);
    state.counters["viewer_over_paraview"] = ratio;
    state.counters["ratio_least"] = *least;
    state.counters["ratio_greatest"] = *most;
    std::printf("goal viewer's first load <= 0.5 x ParaView's read: median %.3f (%.3f .. %.3f "
                "over %zu rounds) %s\n",
                ratio, *least, *most, ratios.size(), ratio <= 0.5 ? "met" : "MISSED");
}
BENCHMARK(BM_FirstLoadBesideParaView)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
} // namespace
