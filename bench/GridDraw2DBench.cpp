// The 2-D grid drawing of a main grid of 10^4 lines per axis with 100 selected object grids
// inside it, both passes drawn into a 1920 x 1080 memory DC, beside bare Cairo lines of the
// same count on an image surface of that size. Goal: the drawing takes at most 2 times the
// bare lines.
#include "BenchFit.h"

#include "views/CDrawContext2D.h"
#include "views/model2d/C2DGridDraw.h"

#include "grid/CGridAndElements.h"
#include "grid/CObjectGridFactory.h"
#include "grid/edit/CGridUi.h"
#include "grid/lines/CSolverGrid.h"

#include "check/CPreprocModelData.h"
#include "document/CSorvikDoc.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include "foundation/CTransform.h"

#include "platform/TRegistry.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kLinesPerAxis = 10000;
constexpr int kZonesAcross = 10; // 10 x 10 object grids
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

/// A 1 m model in grid mode whose manual main grid holds the lines, with the selected zones.
struct TScene
{
    // Members are built top to bottom and destroyed in reverse, so both factories are registered
    // before the document exists and stay registered until it is gone. Moving doc above them would
    // break both ends.
    CObjectGridFactory gridFactory;
    TScopedRegistration<IObjectGridFactory> grids{gridFactory};
    CPreprocModelDataFactory preprocFactory;
    TScopedRegistration<const IPreprocModelDataFactory> preproc{preprocFactory};
    CSorvikDoc doc;
    CTransform front;
    CGridUi* ui = nullptr;
    // Stays 0 unless the constructor reaches its end, so a zero count marks a scene that failed
    // half way.
    int linesH = 0;
    int linesV = 0;

    // Leaves early when the grid mode or the main grid can't be had. A failed mode switch leaves
    // ui set, which is why callers can't judge the scene by ui alone.
    TScene()
    {
        doc.InitNewDocument();
        CInteriorObj* interior = doc.GetPackageRoot()->GetInterior();
        for (int i = 0; i < kZonesAcross; ++i)
            for (int j = 0; j < kZonesAcross; ++j)
            {
                ObjRefHolder<CGroupObj> group(new CGroupObj);
                // Groups stand 0.1 m apart from 0.02 to 0.92, and each block is 0.05 m wide, so
                // neighbouring blocks keep a 0.05 m gap.
                group->SetTransform(CTransform(TPoint3D(0.1 * i + 0.02, 0.1 * j + 0.02, 0.3), {}));
                interior->AddChild(group.Get());
                (void)CreateObjectGrid(group.Get(), GRID_ZONE);
                ObjRefHolder<CCompObj> block = CreateComponent(PROPS_NUL, GEOM_BOX);
                block->GetGeometry()->SetSize(TPoint3D(0.05, 0.05, 0.4));
                group->AddChild(block.Get());
                group->ModifyFlags(NODE_SELECTED, 0);
            }
        ui = dynamic_cast<CGridUi*>(doc.GetGridUi());
        if (!ui || !doc.SetDocumentMode(kModeGrid))
            return;
        // The clear command runs before the lines go in; sent afterwards it would act on them too.
        ui->OnCmdMsg(CGridUi::ID_GRID_CLEAR, CN_COMMAND, nullptr, nullptr);
        CSolverGrid* main = ui->GetGrids();
        if (!main)
            return;
        for (int axis = 0; axis < 3; ++axis)
        {
            CGridNodesArray& lines = main->GetAxis(axis);
            // Positions are i / 10001, from about 0.0001 to 0.9999, so no inserted line falls on 0
            // or 1.
            for (int i = 1; i <= kLinesPerAxis; ++i)
                (void)lines.Insert(
                    std::make_unique<CEditableGridNode>(double(i) / (kLinesPerAxis + 1)), 1e-12,
                    false);
            // Once per axis after the whole batch, not after each insertion.
            lines.Renumber();
        }
        // Read back from the grid instead of taken from kLinesPerAxis, so the bare drawing strokes
        // as many lines as the grid really holds.
        linesH = main->GetAxis(0).GetCount();
        linesV = main->GetAxis(1).GetCount();
    }
};

// Built on the first call and shared by both drawing benchmarks, so the costly setup runs once and
// outside their timed work.
TScene& Scene()
{
    static TScene s_scene;
    return s_scene;
}

void BM_GridDraw(benchmark::State& state)
{
    TScene& scene = Scene();
    CBitmap bitmap;
    CDC dc;
    if (!scene.ui || scene.linesH == 0 ||
        !bitmap.CreateCompatibleBitmap(nullptr, kWidth, kHeight) || !dc.CreateCompatibleDC(nullptr))
    {
        state.SkipWithError("no scene or no picture");
        return;
    }
    // The bitmap is declared before the DC and so outlives it; the DC never holds a destroyed
    // bitmap.
    dc.SelectObject(&bitmap);
    CDrawContext2D ctx;
    ctx.SetDeviceRect(CRect(0, 0, kWidth, kHeight));
    ctx.SetWorldBox(TBox2D({0, 0}, {1, 1}));
    ctx.hdc = &dc;
    C2DGridDraw draw(&scene.doc, &scene.front);
    // One timed call is both passes together, and its rate is kept under "grid" for BM_Goal.
    bench::TimeRate(state, "grid",
                    [&]
                    {
                        draw.Draw(ctx, false, true);
                        draw.Draw(ctx, true, false);
                    });
    state.counters["grids"] = static_cast<double>(draw.GetGrids().size());
    state.counters["lines"] = scene.linesH + scene.linesV;
}
BENCHMARK(BM_GridDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_BareCairoLines(benchmark::State& state)
{
    TScene& scene = Scene();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    CDrawContext2D ctx;
    // Same device rectangle and world box as in BM_GridDraw, so both sides map the unit square to
    // the same pixels.
    ctx.SetDeviceRect(CRect(0, 0, kWidth, kHeight));
    ctx.SetWorldBox(TBox2D({0, 0}, {1, 1}));
    const int left = ctx.ToDeviceX(0), right = ctx.ToDeviceX(1);
    const int top = ctx.ToDeviceY(1), bottom = ctx.ToDeviceY(0);
    bench::TimeRate(state, "bare",
                    [&]
                    {
                        cairo_t* cr = cairo_create(surface);
                        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
                        cairo_set_line_width(cr, 1);
                        cairo_set_source_rgb(cr, 0, 0, 1);
                        for (int i = 0; i < scene.linesH; ++i)
                        {
                            // The half pixel centres a stroke of width 1 on a pixel column: at
                            // device x 100 it covers 100 to 101.
                            const double x = ctx.ToDeviceX(double(i) / scene.linesH) + 0.5;
                            cairo_move_to(cr, x, top);
                            cairo_line_to(cr, x, bottom);
                            // Each line gets its own stroke, which also empties the path.
                            // Gathering all lines into one path would measure a single large
                            // stroke instead.
                            cairo_stroke(cr);
                        }
                        for (int i = 0; i < scene.linesV; ++i)
                        {
                            const double y = ctx.ToDeviceY(double(i) / scene.linesV) + 0.5;
                            cairo_move_to(cr, left, y);
                            cairo_line_to(cr, right, y);
                            cairo_stroke(cr);
                        }
                        cairo_destroy(cr);
                    });
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_BareCairoLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

/// The goal: the grid drawing over the bare lines, at most 2.
void BM_Goal(benchmark::State& state)
{
    for (auto _ : state)
    {
    }
    // Rates are inverse to times, so bare over grid is the grid's time over the bare one's: 10
    // against 6 frames per second gives 1.67, within the goal. Both drawing benchmarks are
    // registered earlier and must have run.
    const double ratio = bench::CRunRecord::Get().Ratio("bare", "grid");
    // Tested first because NaN <= 2.0 is false and would be reported as a missed goal.
    if (std::isnan(ratio))
    {
        state.SkipWithError("a measurement is missing");
        return;
    }
    state.counters["grid_over_bare"] = ratio;
    state.SetLabel(ratio <= 2.0 ? "goal met" : "goal missed");
}
BENCHMARK(BM_Goal)->Iterations(1);
} // namespace
