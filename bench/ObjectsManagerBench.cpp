// The objects manager's tree refilled from a document of many components, beside the same
// number of items put into the tree control directly (goal: at most twice its time at 10^4),
// and the refill's growth (goal: 10^4 components at most 12 times 10^3).
#include "BenchFit.h"

#include "viewer/views/objman/CObjectsManagerView.h"

#include "viewer/document/CPlot3DDoc.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CStringTable.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
// Names the series of times only; the rates go under keys of their own, spelled out with the
// count.
constexpr const char* kRefill = "refill";

/// A result of `count` block components in a 3 x 3 x 3 domain.
TPlotFileModel ManyComponents(int count)
{
    TPlotFileModel model;
    model.title = "many";
    model.variables = {{"T", "", 7, 0, 3, {0, 0, 0}}};
    TPlotGrid grid;
    grid.id = 1;
    grid.axes = {std::vector<float>{0, 1, 2, 3}, std::vector<float>{0, 1, 2, 3},
                 std::vector<float>{0, 1, 2, 3}};
    model.grids = {grid};
    TPlotStep step;
    step.time = 1;
    // One value for each grid point: four lines on each of three axes give 4 * 4 * 4 = 64.
    std::vector<float> values(64, 300.0f);
    step.fields = {{1, {{1, values}}}};
    for (int i = 0; i < count; ++i)
    {
        TPlotComponentRecord block;
        block.fileType = 0;
        block.gridId = 1;
        block.name = "block " + std::to_string(i);
        // The boxes alternate along the first axis: block 0 spans 1 to 2, block 1 spans 2 to 3,
        // block 2 lies on block 0 again. So the grid keeps its size whatever the count.
        block.box = {1 + i % 2, 2 + i % 2, 1, 2, 1, 2};
        model.components.push_back(block);
        // Both lists get one empty entry per component, so they stay as long as the component
        // list.
        step.surfaceValues.emplace_back();
        step.deviceParams.emplace_back();
    }
    // The step is copied here, so it must be complete by now.
    model.steps = {step};
    return model;
}

/// A document of `count` components and a tree for it on the headless host.
struct TTreeBench
{
    explicit TTreeBench(int count)
    {
        SetCurrentStringTable("quenvale");
        host.Install();
        // The process id keeps benchmarks running side by side from writing to the same file.
        const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                           ("objman-bench-" + std::to_string(::getpid()) + ".plt");
        std::string cause;
        // The order matters: a failed write skips the rest, and the comma expression sets the
        // factory before the document is opened.
        if (!CPlotFileWriter::Write(file.string(), ManyComponents(count), cause) ||
            (doc.SetComponentDataFactory([] { return nullptr; }),
             !doc.OpenDocumentFile(file.string().c_str())))
            ok = false;
        std::filesystem::remove(file);
        const CDialogTemplate tpl = CDialogTemplate::Parse(
            R"({"id": 9412, "caption": "Objects", "grid": {"columns": 1}, "controls": [
                  {"id": 100, "kind": "treeview", "size": [300, 400]}]})",
            "bench");
        ok = ok && dialog.CreateIndirect(tpl);
        view = std::make_unique<quenvale::CObjectsManagerView>(doc);
        // The control is looked up only while all earlier steps have succeeded, since without the
        // dialog there is none to ask.
        ok = ok && view->AttachTree(dialog.GetDlgItem(100)->GetSafeHwnd());
    }
    // Taken down in reverse: the view goes before the window that holds its tree, and the window
    // before its host.
    ~TTreeBench()
    {
        view.reset();
        dialog.DestroyWindow();
        host.Uninstall();
    }

    CHeadlessHost host;
    CPlot3DDoc doc;
    CDialog dialog;
    std::unique_ptr<quenvale::CObjectsManagerView> view;
    // Cleared by the first step of the set-up that fails, and never set again.
    bool ok = true;
};

void BM_RefillTree(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TTreeBench bench(count);
    if (!bench.ok)
    {
        state.SkipWithError("no document");
        return;
    }
    double total = 0;
    for (auto _ : state)
    {
        // Emptied before the clock is read, so the recorded time covers the filling alone; the
        // benchmark's own time column includes the emptying.
        bench.view->DeleteAllItems();
        const double start = bench::ThreadSeconds();
        bench.view->RefreshAll();
        total += bench::ThreadSeconds() - start;
    }
    bench::CRunRecord::Get().AddTime(kRefill, count, total / state.iterations());
    // Refills per second. BM_RefillGoals looks the rate up by this exact text, such as "refill
    // 10000".
    bench::CRunRecord::Get().SetRate("refill " + std::to_string(count), state.iterations() / total);
}
BENCHMARK(BM_RefillTree)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_InsertDirectly(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // A document without components is enough, as the items are made by the loop below.
    TTreeBench bench(0);
    double total = 0;
    for (auto _ : state)
    {
        bench.view->DeleteAllItems();
        const double start = bench::ThreadSeconds();
        const HTREEITEM root = bench.view->InsertItem("Components list", 1, 1);
        for (int i = 0; i < count; ++i)
        {
            // Making the label is timed too.
            const HTREEITEM item =
                bench.view->InsertItem(("block " + std::to_string(i)).c_str(), 2, 3, root);
            bench.view->SetItemData(item, static_cast<DWORD_PTR>(i + 1));
            bench.view->SetItemStateImage(item, 1);
        }
        total += bench::ThreadSeconds() - start;
    }
    bench::CRunRecord::Get().SetRate("direct " + std::to_string(count), state.iterations() / total);
}
// Only the size at which the goal compares the two.
BENCHMARK(BM_InsertDirectly)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RefillGoals(benchmark::State& state)
{
    for (auto _ : state)
    {
    }
    const bench::CRunRecord& record = bench::CRunRecord::Get();
    // Rates: the direct insertion's rate over the refill's is the refill's time over its time.
    state.counters["refill/direct@1e4"] = record.Ratio("direct 10000", "refill 10000");
    // Refills of 1 ms and 12 ms have rates of 1000 and about 83.3, which gives 12.
    state.counters["refill1e4/refill1e3"] = record.Ratio("refill 1000", "refill 10000");
}
// Registered last, so that by default the rates it reads have been recorded.
BENCHMARK(BM_RefillGoals)->Iterations(1);
} // namespace
