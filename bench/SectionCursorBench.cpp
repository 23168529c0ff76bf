// Moving the pointer over a section view must cost about what showing its finished picture
// costs: 1000 pointer moves over a 1024 x 768 view (the value under the pointer looked up, the
// cached composition copied to the window and the cross drawn over it) beside 1000 copies of
// the cached composition; goal: at most 1.5x.
#include "BenchClientPicture.h"
#include "BenchFit.h"
#include "BenchSectionSource.h"

#include "viewer/settings/CSectionViewSettings.h"
#include "viewer/views/section/CPlot3DViewSection.h"

#include "platform/paint/BitmapInfo.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"

#include <benchmark/benchmark.h>

namespace
{

/// 401 x 401 lines in the plane.
constexpr int kLines = 401;
constexpr int kMoves = 1000;

CBenchSectionSource& Source()
{
    // The section keeps the source's address: made in place, once.
    static CBenchSectionSource source(kLines, true, false);
    static const bool made = (source.MakeCurrentSection(0, 0.5), true);
    (void)made;
    return source;
}

/// The client size whose image rectangle is 1024 x 768.
const CRect kClient(0, 0, 1024 + 54, 768 + 4 + 10 + 35 + 8);

/// A picture of the client's size.
void CreateClientPicture(CBitmap& bitmap, CDC& dc)
{
    bench::CreateClientPicture(bitmap, dc, kClient.Width(), kClient.Height());
}

/// A view in move mode whose composition is cached; a run is `kMoves` pointer moves, or as
/// many plain copies of the composition.
class CCursorMoves
{
public:
    explicit CCursorMoves(bool moveCursor) : m_view(&Source(), &m_settings), m_move(moveCursor)
    {
        m_view.OnUpdate(0x8000);
        m_view.OnSize(kClient);
        m_view.SetFocused(true);
        CreateClientPicture(m_composition, m_compositionDc);
        CreateClientPicture(m_window, m_windowDc);
        m_view.DrawComposition(m_compositionDc);
    }
    void Run()
    {
        const CRect image = m_view.GetImageRect();
        for (int i = 0; i < kMoves; ++i)
        {
            if (m_move)
            {
                const CPoint at(image.left + (i * 37) % image.Width(),
                                image.top + (i * 23) % image.Height());
                (void)m_view.OnSetCursor(at, 0);
            }
            m_windowDc.BitBlt(0, 0, kClient.Width(), kClient.Height(), &m_compositionDc, 0, 0,
                              SRCCOPY);
            if (m_move)
                m_view.DrawOverlays(m_windowDc);
        }
        benchmark::DoNotOptimize(m_window.GetPixelColor(10, 10));
        benchmark::DoNotOptimize(m_view.GetCursorValue());
    }
    bool IsCrossShown() const { return m_view.IsCursorCrossShown(); }

private:
    CSectionViewSettings m_settings;
    CPlot3DViewSection m_view;
    bool m_move;
    CBitmap m_composition;
    CDC m_compositionDc;
    CBitmap m_window;
    CDC m_windowDc;
};

void BM_PointerMoves(benchmark::State& state)
{
    CCursorMoves moves(true);
    for (auto _ : state)
        moves.Run();
    state.counters["cross_shown"] = moves.IsCrossShown() ? 1 : 0;
}

void BM_CompositionCopies(benchmark::State& state)
{
    CCursorMoves copies(false);
    for (auto _ : state)
        copies.Run();
}

/// Pointer moves over copies: the goal is at most 1.5.
void BM_MovesOverCopies(benchmark::State& state)
{
    for (auto _ : state)
    {
        CCursorMoves moves(true);
        CCursorMoves copies(false);
        const double copySeconds = bench::SecondsPerRun(copies, 1);
        const double moveSeconds = bench::SecondsPerRun(moves, 1);
        state.counters["ratio"] = copySeconds > 0 ? moveSeconds / copySeconds : 0.0;
    }
}

} // namespace

BENCHMARK(BM_PointerMoves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositionCopies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovesOverCopies)->Iterations(1);
