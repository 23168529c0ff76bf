// The solver-element drawing of 10^6 one-cell boxes (a 1000 x 1000 layer of a solver grid):
// Draw2D into a 1920 x 1080 memory DC beside bare Cairo rectangles of the same boxes, and
// Draw3D into a 1024 x 768 framebuffer of a surfaceless context beside one glDrawArrays of
// their triangles. Goal: each takes at most 2 times its bare counterpart.
#include "BenchFit.h"

#include "common/gl/CBoxEdgeMesh.h"
#include "views/CDrawContext2D.h"
#include "views/model3d/CSolvElem3DDrawContainer.h"

#include "grid/approximation/CApproxFragment.h"
#include "grid/approximation/CGridNode.h"
#include "grid/elements/CSolvElemsContainer.h"

#include "check/CPreprocObj.h"

#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "foundation/CTransform.h"

#include "platform/gl/CGLOffscreenSurface.h"
#include "platform/paint/CDC.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Times two drawing paths and, for each, a hand-written minimum of the same picture, then compares
// them. One scene, built on first use, supplies the box records to the four drawing benchmarks and
// to the edge mesh build, so they work on identical coordinates. Each drawing benchmark hands
// TimeRate a callback and a name, and BM_Goals looks up the same names in the shared run record.
// BM_Goals therefore has to stay registered last, since Google Benchmark runs benchmarks in
// registration order.
constexpr int kAcross = 1000;
constexpr int kWidth2D = 1920;
constexpr int kHeight2D = 1080;
constexpr int kWidth3D = 1024;
constexpr int kHeight3D = 768;

/// The elements, their drawing and the same boxes as bare geometry, made once for the run.
struct TScene
{
    // Owns the grid nodes of the x, y and z axes. The elements are built from raw pointers to
    // these nodes and to fragment, so both are declared before block and drawing and are destroyed
    // after them.
    std::vector<std::unique_ptr<CGridNode>> lines[3];
    ObjRefHolder<CPreprocObj> object;
    std::unique_ptr<CApproxFragmentObj> fragment;
    CSolvElemsContainer block;
    CSolvElem3DDrawContainer drawing;
    std::vector<float> triangles; // x y z nx ny nz per vertex

    TScene()
    {
        // Every axis gets 1001 nodes from 0 to 1 in steps of 0.001, though the single layer uses
        // just the first two on z.
        for (int axis = 0; axis < 3; ++axis)
            for (int i = 0; i <= kAcross; ++i)
            {
                lines[axis].push_back(std::make_unique<CEditableGridNode>(double(i) / kAcross));
                lines[axis].back()->m_nIndex = i;
            }
        ObjRefHolder<CCompObj> component = CreateComponent(PROPS_SBL, GEOM_BOX);
        object.Assign(new CPreprocObj);
        object->SetComponent(component.Get());
        object->m_nKind = PROPS_SBL;
        object->m_nGeomCode = GEOM_BOX;
        fragment = std::make_unique<CApproxFragmentObj>(object.Get(), TBox3D());
        CModelProps* props = component->GetProps();
        for (int j = 0; j < kAcross; ++j)
            for (int i = 0; i < kAcross; ++i)
            {
                // Low and high node for x, then y, then z. For i = 2, j = 5 the cell spans x 0.002
                // to 0.003, y 0.005 to 0.006 and z 0 to 0.001.
                CGridNode* const nodes[6] = {lines[0][i].get(), lines[0][i + 1].get(),
                                             lines[1][j].get(), lines[1][j + 1].get(),
                                             lines[2][0].get(), lines[2][1].get()};
                block.AddElement(std::make_unique<CSolvElemBox>(fragment.get(), props, nodes));
            }
        drawing.AddElements(block, true);
        // Corner numbers are bit sets: 1 selects the high x, 2 the high y, 4 the high z. Rows run
        // low x, high x, low y, high y, low z, high z and must match the rows of normal. The
        // corner order makes each face counterclockwise seen from outside.
        const int strip[6][4] = {{0, 4, 2, 6}, {1, 3, 5, 7}, {0, 1, 4, 5},
                                 {2, 6, 3, 7}, {0, 2, 1, 3}, {4, 5, 6, 7}};
        const float normal[6][3] = {{-1, 0, 0}, {1, 0, 0},  {0, -1, 0},
                                    {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};
        // A box takes 6 faces of 6 vertices with 6 floats each, 216 floats, so 10^6 records need
        // 864 MB. Reserving once avoids regrowing and copying an array of that size.
        triangles.reserve(drawing.GetRecords().size() * 36 * 6);
        for (const auto& record : drawing.GetRecords())
        {
            const double* c = record->coords;
            for (int f = 0; f < 6; ++f)
                for (const int k : {0, 1, 2, 2, 1, 3})
                {
                    const int corner = strip[f][k];
                    // The coordinates are stored as low and high pairs per axis. Corner 5 has bits
                    // 1 and 4 set, so it reads c[1], c[2] and c[5]: high x, low y, high z.
                    triangles.insert(triangles.end(),
                                     {float(c[corner & 1 ? 1 : 0]), float(c[corner & 2 ? 3 : 2]),
                                      float(c[corner & 4 ? 5 : 4]), normal[f][0], normal[f][1],
                                      normal[f][2]});
                }
        }
    }
};

// The first caller pays for building the scene. Benchmarks call this before their timed part,
// which keeps that cost out of the results.
TScene& Scene()
{
    static TScene s_scene;
    return s_scene;
}

void BM_Draw2D(benchmark::State& state)
{
    TScene& scene = Scene();
    // Declared before dc, so the bitmap still exists when the dc it is selected into is destroyed.
    CBitmap bitmap;
    CDC dc;
    if (!bitmap.CreateCompatibleBitmap(nullptr, kWidth2D, kHeight2D) ||
        !dc.CreateCompatibleDC(nullptr))
    {
        state.SkipWithError("no picture");
        return;
    }
    dc.SelectObject(&bitmap);
    CDrawContext2D ctx;
    ctx.SetDeviceRect(CRect(0, 0, kWidth2D, kHeight2D));
    ctx.SetWorldBox(TBox2D({0, 0}, {1, 1}));
    ctx.hdc = &dc;
    CBrush red(RGB(255, 0, 0));
    auto* nullBrush = static_cast<CBrush*>(CGdiObject::GetStock(NULL_BRUSH));
    auto* blackPen = static_cast<CPen*>(CGdiObject::GetStock(BLACK_PEN));
    CBrush* brushes[29];
    CPen* pens[29];
    // Every kind gets the same red brush and black pen, matching the red fill and black outline of
    // the bare Cairo version.
    for (int kind = 0; kind < 29; ++kind)
    {
        brushes[kind] = &red;
        pens[kind] = blackPen;
    }
    const CTransform view;
    bench::TimeRate(state, "draw2d",
                    [&] { scene.drawing.Draw2D(ctx, brushes, pens, blackPen, nullBrush, view); });
}
// The iteration count is fixed because one pass over the scene is long, and wall time is reported
// instead of processor time.
BENCHMARK(BM_Draw2D)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_BareCairoRectangles(benchmark::State& state)
{
    TScene& scene = Scene();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth2D, kHeight2D);
    // Used just for its mapping: the same device rectangle and world box as in BM_Draw2D put the
    // boxes on the same pixels.
    CDrawContext2D ctx;
    ctx.SetDeviceRect(CRect(0, 0, kWidth2D, kHeight2D));
    ctx.SetWorldBox(TBox2D({0, 0}, {1, 1}));
    bench::TimeRate(state, "bare2d",
                    [&]
                    {
                        cairo_t* cr = cairo_create(surface);
                        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
                        cairo_set_line_width(cr, 1);
                        for (const auto& record : scene.drawing.GetRecords())
                        {
                            const TBox3D box({record->coords[0], record->coords[2], 0},
                                             {record->coords[1], record->coords[3], 0});
                            const CRect r = ctx.ToDeviceRect(box);
                            // The half-pixel shift centres the one-pixel outline on pixels and
                            // keeps it inside r. With left 10 and width 5 the path runs from 10.5
                            // to 14.5, and the stroke covers pixels 10 to 14.
                            cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.Width() - 1,
                                            r.Height() - 1);
                            cairo_set_source_rgb(cr, 1, 0, 0);
                            // Keeps the path for the outline. The stroke below then clears it, so
                            // rectangles do not pile up in one growing path.
                            cairo_fill_preserve(cr);
                            cairo_set_source_rgb(cr, 0, 0, 0);
                            cairo_stroke(cr);
                        }
                        cairo_destroy(cr);
                    });
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_BareCairoRectangles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

struct TPicture3D
{
    CGLOffscreenSurface surface;
    // Initialised after surface because members follow declaration order; callers check it before
    // drawing.
    bool ok = surface.Create(kWidth3D, kHeight3D, true);

    // Sets the view afresh for every frame, because both 3D benchmarks draw in this one context
    // and must start from the same state.
    void BeginFrame()
    {
        (void)surface.MakeCurrent();
        glViewport(0, 0, kWidth3D, kHeight3D);
        glClearColor(1, 1, 1, 1);
        // Depth has to be cleared too: under the default depth test, a repeated frame would fail
        // against its own equal depths and draw less.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Leaves a margin of 0.1 around the unit square. The tilt below moves its corners by about
        // 0.24 in depth, well within the range of 10.
        glOrtho(-0.1, 1.1, -0.1, 1.1, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotated(20, 1, 1, 0);
    }
};

TPicture3D& Picture3D()
{
    static TPicture3D s_picture;
    return s_picture;
}

void BM_Draw3D(benchmark::State& state)
{
    TScene& scene = Scene();
    TPicture3D& picture = Picture3D();
    if (!picture.ok)
    {
        state.SkipWithError("no surfaceless OpenGL context");
        return;
    }
    bench::TimeRate(state, "draw3d",
                    [&]
                    {
                        picture.BeginFrame();
                        scene.drawing.Draw3D(1.0);
                        // OpenGL may return before the drawing is done; waiting here makes the
                        // time include it.
                        glFinish();
                    });
}
BENCHMARK(BM_Draw3D)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_BareArrayDraw(benchmark::State& state)
{
    TScene& scene = Scene();
    TPicture3D& picture = Picture3D();
    if (!picture.ok)
    {
        state.SkipWithError("no surfaceless OpenGL context");
        return;
    }
    bench::TimeRate(state, "bare3d",
                    [&]
                    {
                        picture.BeginFrame();
                        // Saves the array pointers and enable flags, so the pop below leaves the
                        // shared context as Draw3D expects to find it.
                        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
                        glEnableClientState(GL_VERTEX_ARRAY);
                        glEnableClientState(GL_NORMAL_ARRAY);
                        glColor3ub(0, 0, 255);
                        // Vertices are 24 bytes apart and normals start 12 bytes in. The pointers
                        // mean client memory only while no array buffer is bound.
                        glVertexPointer(3, GL_FLOAT, 6 * sizeof(float), scene.triangles.data());
                        glNormalPointer(GL_FLOAT, 6 * sizeof(float), scene.triangles.data() + 3);
                        glDrawArrays(GL_TRIANGLES, 0,
                                     static_cast<GLsizei>(scene.triangles.size() / 6));
                        glPopClientAttrib();
                        glFinish();
                    });
}
BENCHMARK(BM_BareArrayDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

/// The boxes' shared edges, gathered once per fill by the first Draw3D: reported, no goal.
void BM_EdgeMeshBuild(benchmark::State& state)
{
    TScene& scene = Scene();
    for (auto _ : state)
    {
        // A fresh mesh per iteration, so each pass measures a complete build, including the
        // release of its memory.
        CBoxEdgeMesh mesh;
        mesh.Reserve(scene.drawing.GetRecords().size());
        for (const auto& record : scene.drawing.GetRecords())
        {
            const double* c = record->coords;
            // Regroups the low and high pairs into a low corner and a high corner.
            mesh.AddBox(TBox3D({c[0], c[2], c[4]}, {c[1], c[3], c[5]}));
        }
        mesh.EndAdding();
        // Two indices make an edge and three numbers make a corner, so 24 indices count as 12
        // edges.
        state.counters["edges"] = static_cast<double>(mesh.GetIndices().size() / 2);
        state.counters["corners"] = static_cast<double>(mesh.GetCorners().size() / 3);
    }
}
BENCHMARK(BM_EdgeMeshBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

/// The goals: each drawing over its bare counterpart, at most 2.
void BM_Goals(benchmark::State& state)
{
    // The loop is empty, but Google Benchmark needs it to run for the benchmark to count as
    // completed.
    for (auto _ : state)
    {
    }
    const bench::CRunRecord& record = bench::CRunRecord::Get();
    bool met = true;
    for (const auto& [bare, drawn] : {std::pair{"bare2d", "draw2d"}, {"bare3d", "draw3d"}})
    {
        const double ratio = record.Ratio(bare, drawn);
        // A pair without a measured ratio, for example when a filter left it out, is passed over.
        // Without this the comparison with NaN would be false and report a missed goal.
        if (std::isnan(ratio))
            continue;
        state.counters[std::string(drawn) + "_over_bare"] = ratio;
        met = met && ratio <= 2.0;
    }
    state.SetLabel(met ? "goals met" : "goals missed");
}
BENCHMARK(BM_Goals)->Iterations(1);
} // namespace
