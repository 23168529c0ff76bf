// The artwork's collection of a DXF drawing of 10^5 wide polylines, read whole, beside dxflib's
// parse of the same text into an adapter that keeps nothing: the goal is at most 1.5 times the
// parse. Painting a layer of 10^5 and 10^6 segments shows time linear in the segments.
#include "exchange/artwork/ArtworkArea.h"
#include "exchange/artwork/CDXFCreationClass.h"

#include "platform/paint/CDC.h"

#include <benchmark/benchmark.h>
#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <sstream>
#include <string>

namespace
{
/// 10^5 polylines of four vertices over four layers, half of them POLYLINE with default widths
/// and half LWPOLYLINE with a constant width.
const std::string& GeneratedDrawing()
{
    static const std::string text = []
    {
        std::ostringstream out;
        out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n";
        out << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n4\n";
        for (int l = 0; l < 4; ++l)
            out << "0\nLAYER\n2\nL" << l << "\n70\n0\n62\n" << l + 1 << "\n6\nCONTINUOUS\n";
        out << "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
        for (int i = 0; i < 100000; ++i)
        {
            const double x = (i % 300) * 1.5;
            const double y = (i / 300) * 1.5;
            const std::string layer = "L" + std::to_string(i % 4);
            if (i % 2 == 0)
            {
                out << "0\nPOLYLINE\n8\n" << layer << "\n66\n1\n10\n0\n20\n0\n30\n0\n40\n0.2\n41\n0.2\n";
                for (int v = 0; v < 4; ++v)
                    out << "0\nVERTEX\n8\n" << layer << "\n10\n" << x + (v % 2) << "\n20\n"
                        << y + v * 0.3 << "\n30\n0\n";
                out << "0\nSEQEND\n8\n" << layer << "\n";
            }
            else
            {
                out << "0\nLWPOLYLINE\n8\n" << layer << "\n90\n4\n70\n0\n43\n0.15\n";
                for (int v = 0; v < 4; ++v)
                    out << "10\n" << x + (v % 2) << "\n20\n" << y + v * 0.3 << "\n";
            }
        }
        out << "0\nENDSEC\n0\nEOF\n";
        return out.str();
    }();
    return text;
}

void BM_DxfArtworkCollect(benchmark::State& state)
{
    const std::string& text = GeneratedDrawing();
    CDXFCreationClass artwork;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(artwork.ReadDxfText(text));
    }
    int lines = 0;
    for (int i = 0; i < artwork.GetLayerCount(); ++i)
        lines += artwork.GetLayer(i)->lines.GetCount();
    state.counters["segments"] = lines;
}
BENCHMARK(BM_DxfArtworkCollect)->Unit(benchmark::kMillisecond);

void BM_DxflibParseIntoEmptyAdapter(benchmark::State& state)
{
    const std::string& text = GeneratedDrawing();
    for (auto _ : state)
    {
        std::istringstream in(text);
        DL_Dxf reader;
        DL_CreationAdapter adapter;
        benchmark::DoNotOptimize(reader.in(in, &adapter));
    }
}
BENCHMARK(BM_DxflibParseIntoEmptyAdapter)->Unit(benchmark::kMillisecond);

/// A layer of `n` segments of width 0.2 on a grid, measured and painted into 800 x 600.
void BM_LayerMeasureAndPaint(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    TDXFLayer layer;
    for (int i = 0; i < n; ++i)
    {
        TDXFLine line;
        line.x1 = (i % 1000) * 1.0;
        line.y1 = (i / 1000) * 1.0;
        line.x2 = line.x1 + 0.7;
        line.y2 = line.y1 + 0.4;
        line.width = 0.2;
        line.endFlags = i % 4;
        line.UpdateArea();
        layer.lines.Add(line);
    }
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(nullptr, 800, 600);
    dc.SelectObject(&bitmap);
    for (auto _ : state)
    {
        Array<const IDXFEntity*> entities;
        TBox2D view;
        layer.CollectEntities(entities, view);
        for (const IDXFEntity* entity : entities)
            entity->Draw(&dc, CRect(30, 10, 790, 590), view);
        double bboxArea = 0;
        double copperArea = 0;
        benchmark::DoNotOptimize(MeasureArtworkLayerArea(&layer, bboxArea, copperArea));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_LayerMeasureAndPaint)
    ->Arg(100000)
    ->Arg(1000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
} // namespace
