// A section view's redraw after a scroll must cost about what showing a finished picture costs:
// a 1024 x 768 view of a section of 2 x 10^6 cells, scrolled (the visible window resampled at
// one sample per pixel, with the arrows) and composed into an off-screen picture, beside one
// StretchDIBits of an 8-bit picture of the image's size plus one PolyPolygon of the section's
// component outlines (none here); goal: at most 4x.
#include "BenchClientPicture.h"
#include "BenchFit.h"
#include "BenchSectionSource.h"

#include "viewer/fields/CGrid.h"
#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/fields/CScalarField.h"
#include "viewer/fields/CScalarFieldContainer.h"
#include "viewer/fields/IPlotSectionSource.h"
#include "viewer/settings/CSectionViewSettings.h"
#include "viewer/views/section/CPlot3DViewSection.h"

#include "platform/paint/BitmapInfo.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

/// 1415 x 1415 lines in the plane: 2 x 10^6 cells.
constexpr int kLines = 1415;

CBenchSectionSource& Source()
{
    // The section keeps the source's address: made in place, once.
    static CBenchSectionSource source(kLines, true, false);
    static const bool made = (source.MakeCurrentSection(0, 0.5), true);
    (void)made;
    return source;
}

/// The client size whose image rectangle is 1024 x 768 (frame margins 50 across and
/// 45 + 2/3 of the label height down, 2 pixels of border).
const CRect kClient(0, 0, 1024 + 54, 768 + 4 + 10 + 35 + 8);

/// A picture of the client's size.
void CreateClientPicture(CBitmap& bitmap, CDC& dc)
{
    bench::CreateClientPicture(bitmap, dc, kClient.Width(), kClient.Height());
}

/// The view zoomed in, scrolled on every run and composed into an off-screen picture.
class CScrollRedraw
{
public:
    CScrollRedraw() : m_view(&Source(), &m_settings)
    {
        m_view.OnUpdate(0x8000);
        m_view.OnSize(kClient);
        const double centre[2] = {0.5, 0.5};
        m_view.SetZoom(1.5, m_view.GetImageRect().CenterPoint(), centre);
        CreateClientPicture(m_bitmap, m_dc);
    }
    void Run()
    {
        const CRect image = m_view.GetImageRect();
        m_step = -m_step;
        m_view.CentreOn(CPoint(image.CenterPoint().x + m_step, image.CenterPoint().y));
        m_view.DrawAll(m_dc);
        benchmark::DoNotOptimize(m_bitmap.GetPixelColor(10, 10));
    }
    CRect GetImageRect() const { return m_view.GetImageRect(); }

private:
    CSectionViewSettings m_settings;
    CPlot3DViewSection m_view;
    CBitmap m_bitmap;
    CDC m_dc;
    int m_step = 40;
};

/// One StretchDIBits of an 8-bit picture of the image's size (and an empty PolyPolygon).
class CPictureCopy
{
public:
    explicit CPictureCopy(const CRect& image)
        : m_image(image), m_header(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)),
          m_bits(static_cast<std::size_t>((image.Width() + 3) & ~3) * image.Height(), 7)
    {
        auto* info = reinterpret_cast<BITMAPINFO*>(m_header.data());
        info->bmiHeader = BITMAPINFOHEADER();
        info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info->bmiHeader.biWidth = image.Width();
        info->bmiHeader.biHeight = image.Height();
        info->bmiHeader.biPlanes = 1;
        info->bmiHeader.biBitCount = 8;
        info->bmiHeader.biClrUsed = 256;
        for (int i = 0; i < 256; ++i)
            info->bmiColors[i] = RGBQUAD{static_cast<BYTE>(i), 64, 0, 0};
        CreateClientPicture(m_bitmap, m_dc);
    }
    void Run()
    {
        m_dc.StretchDIBits(m_image.left, m_image.top, m_image.Width(), m_image.Height(), 0, 0,
                           m_image.Width(), m_image.Height(), m_bits.data(),
                           reinterpret_cast<const BITMAPINFO*>(m_header.data()), DIB_RGB_COLORS,
                           SRCCOPY);
        benchmark::DoNotOptimize(m_bitmap.GetPixelColor(10, 10));
    }

private:
    CRect m_image;
    std::vector<std::uint8_t> m_header;
    std::vector<std::uint8_t> m_bits;
    CBitmap m_bitmap;
    CDC m_dc;
};

void BM_ScrollRedraw(benchmark::State& state)
{
    CScrollRedraw redraw;
    for (auto _ : state)
        redraw.Run();
}

void BM_PictureCopy(benchmark::State& state)
{
    CScrollRedraw redraw;
    CPictureCopy copy(redraw.GetImageRect());
    for (auto _ : state)
        copy.Run();
}

/// Redraw time over copy time: the goal is at most 4.
void BM_RedrawOverCopy(benchmark::State& state)
{
    for (auto _ : state)
    {
        CScrollRedraw redraw;
        CPictureCopy copy(redraw.GetImageRect());
        const double copySeconds = bench::SecondsPerRun(copy, 20);
        const double redrawSeconds = bench::SecondsPerRun(redraw, 10);
        state.counters["ratio"] = copySeconds > 0 ? redrawSeconds / copySeconds : 0.0;
        state.counters["image_width"] = redraw.GetImageRect().Width();
        state.counters["image_height"] = redraw.GetImageRect().Height();
    }
}

} // namespace

BENCHMARK(BM_ScrollRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PictureCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawOverCopy)->Iterations(1);
