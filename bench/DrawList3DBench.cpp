// The 3-D draw list's Rebuild and Draw of 10^4 and 10^5 box components of a model, drawn
// into a 1024 x 768 view of a surfaceless context, beside one glDrawArrays of the same
// triangles. Goals: a Draw takes at most 3 times the bare array draw's frame, and Rebuild of
// 10^5 components at most 12 times its time at 10^4. Frames per second are reported.
#include "BenchFit.h"
#include "BenchViewModel.h"

#include "views/model3d/C3DDrawList.h"
#include "views/model3d/C3DViewBase.h"

#include "check/CPreprocModelData.h"
#include "check/CPreprocObj.h"

#include "document/CSorvikDoc.h"

#include "common/looks/IColorLookupTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CInteriorObj.h"
#include "model/tree/CPackageObj.h"
#include "model/tree/NodeFlags.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <GL/gl.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr UINT kParentTemplate = 64433;

constexpr C3DViewBase::TLayoutEntry kLayout[] = {{0, 0, 0, 0, 0, 0}};

class CBenchView : public C3DViewBase
{
public:
    CBenchView() : C3DViewBase(1, kLayout, false) {}
};

/// A model of n small boxes in a flat grid inside the enclosure, its view and draw list.
struct TModel
{
    std::unique_ptr<CSorvikDoc> doc;
    std::unique_ptr<CBenchView> view;
    std::unique_ptr<C3DDrawList> list;
    std::vector<float> triangles; // x y z nx ny nz per vertex
    bool ok = false;

    explicit TModel(int n, CDialog& parent)
    {
        doc = std::make_unique<CSorvikDoc>();
        doc->InitNewDocument();
        CInteriorObj* interior = doc->GetPackageRoot()->GetInterior();
        bench::AddBoxGrid(*interior, n, false);
        view = std::make_unique<CBenchView>();
        if (!view->CreateView(parent, 1000, doc.get()))
            return;
        view->MoveWindow(0, 0, kWidth, kHeight);
        if (!view->HasContext() || !view->MakeCurrent())
            return;
        // The enclosure's walls are not the subject.
        (void)doc->GetCurrentPreprocData();
        list = std::make_unique<C3DDrawList>(*view);
        list->OnGLCreate();
        list->Refresh();
        for (const auto& entry : list->GetEntries())
            if (entry->object->IsPackage())
                entry->object->GetComponent()->ModifyFlags(NODE_HIDDEN, 0);
        // The same boxes' faces as one array of triangles.
        const int strip[6][4] = {{0, 4, 2, 6}, {1, 3, 5, 7}, {0, 1, 4, 5},
                                 {2, 6, 3, 7}, {0, 2, 1, 3}, {4, 5, 6, 7}};
        const float normal[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0},
                                    {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};
        for (const auto& entry : list->GetEntries())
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

    void BeginFrame()
    {
        (void)view->MakeCurrent();
        const double centre[3] = {0.5, 0.5, 0.5};
        view->SetCentre(centre);
        view->SetModelSize(1.2);
        view->SetupProjection();
        view->BeginFrame();
    }
};

struct TBench
{
    bench::TViewBenchServices services{kParentTemplate, "bench-parent"};
    std::map<int, std::unique_ptr<TModel>> models;
    TModel& Model(int n)
    {
        auto& model = models[n];
        if (!model)
            model = std::make_unique<TModel>(n, services.parent);
        return *model;
    }
};

TBench& Bench()
{
    static TBench s_bench;
    return s_bench;
}

std::string ThreadsLabel()
{
    const char* threads = std::getenv("LP_NUM_THREADS");
    return std::string("LP_NUM_THREADS=") + (threads ? threads : "unset");
}

void RunFrames(benchmark::State& state, const std::string& name, TModel& model,
               void (*draw)(TModel&))
{
    if (!model.ok)
    {
        state.SkipWithError("no view with an OpenGL context");
        return;
    }
    // One frame first, so that neither side pays for the rasteriser's first compiles.
    model.BeginFrame();
    draw(model);
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        model.BeginFrame();
        draw(model);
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

/// Seconds of one frame, the rasteriser's work included.
double FrameSeconds(TModel& model, void (*draw)(TModel&))
{
    const auto start = std::chrono::steady_clock::now();
    model.BeginFrame();
    draw(model);
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Draw over bare frame time by model size, from the paired measurement.
std::map<int, double>& PairedRatios()
{
    static std::map<int, double> s_ratios;
    return s_ratios;
}

using bench::Median;

void DrawList(TModel& model)
{
    model.list->Draw(0, 0, nullptr, -1, nullptr, -1);
}

void BareArrays(TModel& model)
{
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glColor3ub(0, 0, 255);
    glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), model.triangles.data());
    glNormalPointer(GL_FLOAT, 6 * sizeof(float), model.triangles.data() + 3);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(model.triangles.size() / 6));
    glPopClientAttrib();
}

void BM_Draw(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    RunFrames(state, "draw" + std::to_string(n), Bench().Model(n), DrawList);
}
BENCHMARK(BM_Draw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(3);

void BM_BareArrayDraw(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    RunFrames(state, "arrays" + std::to_string(n), Bench().Model(n), BareArrays);
}
BENCHMARK(BM_BareArrayDraw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(3);

/// The ratio of the goal, measured so that both sides see the same machine: the list's frame
/// and the bare frame alternate, after two frames of each to warm the rasteriser, the arrays
/// and the heap, and the medians are divided. (Measured apart, a few frames of each side
/// met whatever load the shared machine had at the time, and the ratio swung several-fold.)
void BM_DrawOverBare(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TModel& model = Bench().Model(n);
    if (!model.ok)
    {
        state.SkipWithError("no view with an OpenGL context");
        return;
    }
    for (int i = 0; i < 2; ++i)
    {
        (void)FrameSeconds(model, DrawList);
        (void)FrameSeconds(model, BareArrays);
    }
    std::vector<double> draw, bare;
    for (auto _ : state)
    {
        const bool drawFirst = draw.size() % 2 == 0;
        if (drawFirst)
            draw.push_back(FrameSeconds(model, DrawList));
        bare.push_back(FrameSeconds(model, BareArrays));
        if (!drawFirst)
            draw.push_back(FrameSeconds(model, DrawList));
    }
    const double ratio = Median(draw) / Median(bare);
    state.counters["draw_ms"] = 1e3 * Median(draw);
    state.counters["bare_ms"] = 1e3 * Median(bare);
    state.counters["draw_over_bare"] = ratio;
    state.SetLabel(ThreadsLabel());
    PairedRatios()[n] = ratio;
}
BENCHMARK(BM_DrawOverBare)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->Iterations(9);

/// A fresh list builds every entry from the model's preprocessed data.
void BM_Rebuild(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TModel& model = Bench().Model(n);
    if (!model.ok)
    {
        state.SkipWithError("no view with an OpenGL context");
        return;
    }
    double seconds = 0;
    for (auto _ : state)
    {
        C3DDrawList list(*model.view);
        const double start = bench::ThreadSeconds();
        list.Rebuild();
        seconds += bench::ThreadSeconds() - start;
        benchmark::DoNotOptimize(list.GetEntries().size());
    }
    if (state.iterations() > 0)
        bench::CRunRecord::Get().AddTime("rebuild", n, seconds / state.iterations());
}
BENCHMARK(BM_Rebuild)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The goals: Draw over the bare draw at each size, Rebuild's growth from 10^4 to 10^5.
void BM_Goals(benchmark::State& state)
{
    for (auto _ : state)
    {
    }
    const bench::CRunRecord& record = bench::CRunRecord::Get();
    bool met = true;
    for (const int n : {10000, 100000})
    {
        // The paired measurement when it ran, else the two apart.
        const auto paired = PairedRatios().find(n);
        const double ratio =
            paired != PairedRatios().end()
                ? paired->second
                : record.Ratio("arrays" + std::to_string(n), "draw" + std::to_string(n));
        if (std::isnan(ratio))
            continue;
        state.counters["draw_over_bare@" + std::to_string(n)] = ratio;
        met = met && ratio <= 3.0;
    }
    if (const auto* times = record.Times("rebuild"); times && times->size() == 2)
    {
        const double growth = (*times)[1].second / (*times)[0].second;
        state.counters["rebuild_growth"] = growth;
        met = met && growth <= 12.0;
    }
    state.SetLabel(ThreadsLabel() + (met ? "; goals met" : "; goals missed"));
}
BENCHMARK(BM_Goals)->Iterations(1);
} // namespace
