// The viewer's start beside the least toolkit program, in one run: how long the viewer takes
// from its application's start to the first idle of its event loop with its main strip and two
// floating frames (3-D and palette) shown, beside three plain frames of the toolkit shown and
// idle. Both start after the toolkit itself, in the same process, so the difference is what the
// viewer's own start costs (its settings, document, menus, toolbars and frames). The counters
// give both times and their ratio; the goal is a ratio of at most 1.5. Run under xvfb-run.
#include "CAppObj.h"
#include "CWxMainFrame.h"

#include "platform/CStringTable.h"
#include "platform/window/CWinApp.h"
#include "platform/wx/CWxApp.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

/// Runs the toolkit's events until its loop first goes idle.
void RunToFirstIdle()
{
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    bool idle = false;
    const auto onIdle = [&idle](wxIdleEvent& event)
    {
        event.Skip();
        idle = true;
    };
    wxTheApp->Bind(wxEVT_IDLE, onIdle);
    while (!idle)
    {
        while (loop.Pending())
            loop.Dispatch();
        loop.ProcessIdle();
    }
    wxTheApp->Unbind(wxEVT_IDLE, onIdle);
}

void DestroyAllFrames()
{
    for (wxWindow* window : wxTopLevelWindows)
        window->Destroy();
    // Destroyed windows are deleted when the loop goes idle.
    while (!wxTopLevelWindows.IsEmpty())
        RunToFirstIdle();
}

double ViewerStartSeconds(const std::filesystem::path& folder)
{
    const auto start = std::chrono::steady_clock::now();
    quenvale::TAppObjOptions options;
    options.configFolder = folder / "config";
    options.crashDataFolder = folder / "data";
    options.installCrashHandlers = false;
    options.socketPath = folder / "quenvale";
    quenvale::CAppObj viewer(std::move(options));
    if (!viewer.InitInstance())
        throw std::runtime_error("the viewer did not start");
    auto* strip = new quenvale::CWxMainFrame(viewer);
    strip->Show();
    (void)strip->GetFrame().CreateModelFrame();
    (void)strip->GetFrame().CreatePaletteFrame();
    RunToFirstIdle();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    DestroyAllFrames();
    viewer.ExitInstance();
    return took.count();
}

double MinimalStartSeconds()
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i)
        (new wxFrame(nullptr, wxID_ANY, "Minimal"))->Show();
    RunToFirstIdle();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    DestroyAllFrames();
    return took.count();
}

void BM_ViewerStartBesideThreeToolkitFrames(benchmark::State& state)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("viewer-start-" + std::to_string(::getpid()));
    double viewer = 0;
    double minimal = 0;
    for (auto _ : state)
    {
        minimal += MinimalStartSeconds();
        viewer += ViewerStartSeconds(folder);
    }
    std::filesystem::remove_all(folder);
    const double runs = static_cast<double>(state.iterations());
    state.counters["viewer_ms"] = viewer / runs * 1000.0;
    state.counters["minimal_ms"] = minimal / runs * 1000.0;
    state.counters["ratio"] = minimal > 0 ? viewer / minimal : 0.0;
}
BENCHMARK(BM_ViewerStartBesideThreeToolkitFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // The toolkit starts once, before both measurements, with the viewer's application object
    // behind it as the program has it; each measurement makes its own.
    wxApp::SetInstance(new CWxApp(std::make_unique<CWinApp>("Viewer start")));
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 1;
    SetCurrentStringTable("quenvale");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
