// The 2-D draw list's Rebuild (with its back-to-front sort) of 10^4 and 10^5 box components,
// its Draw of 10^5 items into a 1920 x 1080 memory context beside bare Cairo rectangles of the
// same boxes, and its HitTest of the farthest item beside the nearest. Goals: Rebuild of 10^5
// components at most 15 times its time at 10^4, and a Draw at most twice the bare
// rectangles' time. The hit tests are reported.
#include "BenchFit.h"
#include "BenchViewModel.h"

#include "views/CDrawContext2D.h"
#include "views/model2d/C2DDrawList.h"

#include "views/base/CProjView.h"

#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"

#include "document/CSorvikDoc.h"

#include "common/looks/IColorLookupTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Draw's bitmap, the Cairo surface and the context's device rectangle share this size, so both
// sides of the comparison cover the same pixels.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr UINT kParentTemplate = 64434;

class CBenchView : public CProjView
{
public:
    CBenchView() : CProjView(0, false) {}
};

/// A model of n small boxes in a flat grid inside the enclosure, a front view and its list.
struct TModel
{
    // The list keeps a raw pointer to the view, and the view is created on the document, so this
    // order matters: members are destroyed in reverse, list first and document last.
    std::unique_ptr<CSorvikDoc> doc;
    std::unique_ptr<CBenchView> view;
    std::unique_ptr<C2DDrawList> list;
    CDrawContext2D ctx;
    // Stays false when the view cannot be created. The list is then null, so the benchmarks test
    // this before they use the model.
    bool ok = false;

    TModel(int n, CDialog& parent)
    {
        doc = std::make_unique<CSorvikDoc>();
        doc->InitNewDocument();
        CInteriorObj* interior = doc->GetPackageRoot()->GetInterior();
        // Staggered boxes differ in height by up to 0.1 * 6 / 7, about 0.086, which is more than
        // their own height of 0.05.
        bench::AddBoxGrid(*interior, n, true);
        view = std::make_unique<CBenchView>();
        if (!view->CreateView(parent, 1000, doc.get()))
            return;
        (void)doc->GetCurrentPreprocData();
        list = std::make_unique<C2DDrawList>(view.get());
        // The items and the model box are read from the list below, so it has to be filled first.
        list->Refresh();
        // The enclosure's walls are not the subject.
        for (const auto& item : list->GetItems())
            if (item->GetSource()->IsPackage())
                item->GetComponent()->ModifyFlags(NODE_HIDDEN, 0);
        // The x and y extents of the model box become the world window, which spreads the model
        // over the whole device rectangle.
        const TBox3D& box = list->GetModelBox();
        ctx.SetDeviceRect(CRect(0, 0, kWidth, kHeight));
        ctx.SetWorldBox(TBox2D(TPoint2D(box.min.x, box.min.y), TPoint2D(box.max.x, box.max.y)));
        ok = true;
    }
};

// Holds the window services and a cache of models by box count, so benchmarks of the same size
// share one document, view and list.
struct TBench
{
    bench::TViewBenchServices services{kParentTemplate, "bench-parent-2d"};
    // Declared after the services so that the views are destroyed before their parent window and
    // the registrations.
    std::map<int, std::unique_ptr<TModel>> models;
    TModel& Model(int n)
    {
        // Indexing inserts a null pointer for a new size, and the model is built on that first
        // request. A model whose view failed stays cached and is not tried again.
        auto& model = models[n];
        if (!model)
            model = std::make_unique<TModel>(n, services.parent);
        return *model;
    }
};

TBench& Bench()
{
    // Built on the first call, so the host is installed when a benchmark first needs it and not
    // during static initialisation.
    static TBench s_bench;
    return s_bench;
}

/// A fresh list builds and sorts every item from the model's preprocessed data.
void BM_Rebuild(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TModel& model = Bench().Model(n);
    if (!model.ok)
    {
        state.SkipWithError("no view");
        return;
    }
    double seconds = 0;
    for (auto _ : state)
    {
        C2DDrawList list(model.view.get());
        // Only Rebuild lies between the two clock readings; making and destroying the list is left
        // out of the recorded time.
        const double start = bench::ThreadSeconds();
        list.Rebuild();
        seconds += bench::ThreadSeconds() - start;
        benchmark::DoNotOptimize(list.GetItems().size());
    }
    if (state.iterations() > 0)
        bench::CRunRecord::Get().AddTime("rebuild", n, seconds / state.iterations());
}
// BM_Goals divides the second recorded time by the first, so 10000 must run before 100000. The
// fixed iteration count also keeps the library from calling the function repeatedly to find one,
// which would record extra times.
BENCHMARK(BM_Rebuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Draw(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TModel& model = Bench().Model(n);
    CBitmap bitmap;
    CDC dc;
    if (!model.ok || !bitmap.CreateCompatibleBitmap(nullptr, kWidth, kHeight) ||
        !dc.CreateCompatibleDC(nullptr))
    {
        state.SkipWithError("no view or picture");
        return;
    }
    dc.SelectObject(&bitmap);
    model.ctx.hdc = &dc;
    // One untimed Draw first, so that whatever only a first Draw has to do stays out of the
    // measurement.
    model.list->Draw(model.ctx, false, false, false);
    double seconds = 0;
    for (auto _ : state)
    {
        const double start = bench::ThreadSeconds();
        model.list->Draw(model.ctx, false, false, false);
        seconds += bench::ThreadSeconds() - start;
    }
    // The model outlives this function in the cache, so its context must not keep a pointer to the
    // local device context.
    model.ctx.hdc = nullptr;
    if (state.iterations() > 0)
        bench::CRunRecord::Get().SetRate("draw" + std::to_string(n),
                                         state.iterations() / std::max(seconds, 1e-9));
}
BENCHMARK(BM_Draw)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The same boxes as Cairo rectangles, each filled and outlined, into an image surface.
void BM_BareCairoRectangles(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TModel& model = Bench().Model(n);
    if (!model.ok)
    {
        state.SkipWithError("no view");
        return;
    }
    // The rectangles are mapped to device pixels before the clock starts, leaving only Cairo's
    // work in the bare time. The enclosure's items are skipped because Draw has them hidden.
    std::vector<CRect> rects;
    for (const auto& item : model.list->GetItems())
        if (!item->GetSource()->IsPackage())
            rects.push_back(model.ctx.ToDeviceRect(item->box));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    double seconds = 0;
    for (auto _ : state)
    {
        const double start = bench::ThreadSeconds();
        for (const CRect& r : rects)
        {
            cairo_rectangle(cr, r.left, r.top, r.Width(), r.Height());
            cairo_set_source_rgb(cr, 0.2, 0.4, 0.8);
            cairo_fill(cr);
            // The fill consumed the path, so it is set again. Half a pixel in, the one-pixel line
            // falls on whole pixels: with left 10 and width 5 it runs from 10.5 to 14.5 and covers
            // pixels 10 to 14, the edge of the fill.
            cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.Width() - 1, r.Height() - 1);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_stroke(cr);
        }
        // Flushing inside the timed part makes Cairo finish any pending drawing before the clock
        // is read.
        cairo_surface_flush(surface);
        seconds += bench::ThreadSeconds() - start;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (state.iterations() > 0)
        bench::CRunRecord::Get().SetRate("bare" + std::to_string(n),
                                         state.iterations() / std::max(seconds, 1e-9));
}
BENCHMARK(BM_BareCairoRectangles)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The hit test walks from the nearest item: the farthest is the whole list's walk.
void BM_HitTest(benchmark::State& state)
{
    const bool farthest = state.range(0) != 0;
    TModel& model = Bench().Model(100000);
    if (!model.ok)
    {
        state.SkipWithError("no view");
        return;
    }
    const C2DDrawItem* target = nullptr;
    const auto& items = model.list->GetItems();
    // The items are sorted back to front, so the first one outside the enclosure is the farthest
    // and the last one the nearest.
    if (farthest)
    {
        for (auto it = items.begin(); it != items.end() && !target; ++it)
            if (!(*it)->GetSource()->IsPackage())
                target = it->get();
    }
    else
        for (auto it = items.rbegin(); it != items.rend() && !target; ++it)
            if (!(*it)->GetSource()->IsPackage())
                target = it->get();
    if (!target)
    {
        state.SkipWithError("no item");
        return;
    }
    const TPoint3D c = target->box.GetCenter();
    const CPoint point(model.ctx.ToDeviceX(c.x), model.ctx.ToDeviceY(c.y));
    for (auto _ : state)
        benchmark::DoNotOptimize(model.list->HitTest(model.ctx, point));
    state.SetLabel(farthest ? "farthest item" : "nearest item");
}
BENCHMARK(BM_HitTest)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

/// The goals: Rebuild's growth from 10^4 to 10^5, Draw over the bare rectangles.
void BM_Goals(benchmark::State& state)
{
    // Nothing is timed here; the library still expects the loop to be run through.
    for (auto _ : state)
    {
    }
    const bench::CRunRecord& record = bench::CRunRecord::Get();
    // A goal whose benchmarks did not run, for example under a filter, is passed over and leaves
    // this unchanged.
    bool met = true;
    // Both entries are rates, so bare over draw equals Draw's time over the bare time: 50 bare
    // passes and 40 draws a second give 1.25.
    const double ratio = record.Ratio("bare100000", "draw100000");
    if (!std::isnan(ratio))
    {
        state.counters["draw_over_bare"] = ratio;
        met = met && ratio <= 2.0;
    }
    if (const auto* times = record.Times("rebuild"); times && times->size() == 2)
    {
        const double growth = (*times)[1].second / (*times)[0].second;
        state.counters["rebuild_growth"] = growth;
        met = met && growth <= 15.0;
    }
    state.SetLabel(met ? "goals met" : "goals missed");
}
// Benchmarks run in the order they are registered, so this one comes last, after the records it
// reads are made.
BENCHMARK(BM_Goals)->Iterations(1);
} // namespace
