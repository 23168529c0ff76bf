// The 2-D side view's paint of a 10^5-component model at 1920 x 1080 (the render into an
// off-screen picture and its copy to the window's context) beside the draw list's Draw alone
// into a memory context of the same size. Goal: the paint at most 1.3 times the Draw.
#include "BenchFit.h"
#include "BenchViewModel.h"

#include "views/CDrawContext2D.h"
#include "views/model2d/C2DDrawList.h"
#include "views/model2d/C2DView.h"

#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"

#include "document/CSorvikDoc.h"

#include "common/looks/IColorLookupTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/UpdateHints.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kComponents = 100000;
constexpr UINT kParentTemplate = 64435;

/// n small boxes in a flat grid inside the enclosure, shown in a front view of the bench's
/// size.
struct TBench
{
    bench::TViewBenchServices services{kParentTemplate, "bench-parent-view2d"};
    std::unique_ptr<CSorvikDoc> doc;
    std::unique_ptr<C2DView> view;
    bool ok = false;

    TBench()
    {
        if (!services.parentCreated)
            return;
        doc = std::make_unique<CSorvikDoc>();
        doc->InitNewDocument();
        CInteriorObj* interior = doc->GetPackageRoot()->GetInterior();
        bench::AddBoxGrid(*interior, kComponents, true);
        view = std::make_unique<C2DView>(0);
        if (!view->CreateView(services.parent, 1000, doc.get()))
            return;
        view->MoveWindow(0, 0, kWidth, kHeight);
        view->OnUpdate(nullptr, kHintProjectLoaded, nullptr);
        // The enclosure's walls are not the subject.
        for (const auto& item : view->GetDrawList().GetItems())
            if (item->GetSource()->IsPackage())
                item->GetComponent()->ModifyFlags(NODE_HIDDEN, 0);
        ok = true;
    }
};

TBench& Bench()
{
    static TBench s_bench;
    return s_bench;
}

/// The window's paint: background, render into the off-screen picture, copy.
void BM_Paint(benchmark::State& state)
{
    TBench& bench = Bench();
    CBitmap screen;
    CDC dc;
    if (!bench.ok || !screen.CreateCompatibleBitmap(nullptr, kWidth, kHeight) ||
        !dc.CreateCompatibleDC(nullptr))
    {
        state.SkipWithError("no view or picture");
        return;
    }
    dc.SelectObject(&screen);
    const CRect all(0, 0, kWidth, kHeight);
    bench.view->PaintInto(dc, all);
    double seconds = 0;
    for (auto _ : state)
    {
        const double start = bench::ThreadSeconds();
        bench.view->PaintInto(dc, all);
        seconds += bench::ThreadSeconds() - start;
    }
    if (state.iterations() > 0)
        bench::CRunRecord::Get().SetRate("paint", state.iterations() / std::max(seconds, 1e-9));
}
BENCHMARK(BM_Paint)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The draw list alone, through the view's own context, into a memory picture.
void BM_DrawListOnly(benchmark::State& state)
{
    TBench& bench = Bench();
    CBitmap picture;
    CDC dc;
    if (!bench.ok || !picture.CreateCompatibleBitmap(nullptr, kWidth, kHeight) ||
        !dc.CreateCompatibleDC(nullptr))
    {
        state.SkipWithError("no view or picture");
        return;
    }
    dc.SelectObject(&picture);
    CDrawContext2D& ctx = bench.view->GetContext();
    ctx.hdc = &dc;
    bench.view->GetDrawList().Draw(ctx, false, false, false);
    double seconds = 0;
    for (auto _ : state)
    {
        const double start = bench::ThreadSeconds();
        bench.view->GetDrawList().Draw(ctx, false, false, false);
        seconds += bench::ThreadSeconds() - start;
    }
    ctx.hdc = nullptr;
    if (state.iterations() > 0)
        bench::CRunRecord::Get().SetRate("draw", state.iterations() / std::max(seconds, 1e-9));
}
BENCHMARK(BM_DrawListOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Goals(benchmark::State& state)
{
    for (auto _ : state)
    {
    }
    const double ratio = bench::CRunRecord::Get().Ratio("draw", "paint");
    if (!std::isnan(ratio))
        state.counters["paint_over_draw"] = ratio;
    state.SetLabel(!std::isnan(ratio) && ratio <= 1.3 ? "goal met" : "goal missed");
}
BENCHMARK(BM_Goals)->Iterations(1);
} // namespace
