// Tests of the section view's composition, drawn into an off-screen 400 x 300 picture: the
// raster, hatched and blanked footprints, the grid against the rulers, arrows, extremes,
// probes, the orientation indicator and the cursor cross.
#include "viewer/views/section/CPlot3DViewSection.h"

#include "../../fields/SectionTestSupport.h"

#include "viewer/settings/CSectionViewSettings.h"
#include "viewer/views/section/CSectViewState.h"

#include "foundation/ValueScale.h"

#include "tests/platform/paint/PaintTestCanvas.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBackground = RGB(0, 192, 192);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kGreen = RGB(0, 255, 0);

/// Palette entry i is RGB(i, 64, 0): never black, grey or the background colour.
COLORREF PaletteColour(int i)
{
    return RGB(i, 64, 0);
}

/// Drawn over the raster: any colour that is not a palette colour (text is smoothed).
bool IsInkOnRaster(COLORREF c)
{
    return GetGValue(c) != 64 || GetBValue(c) != 0;
}

/// Drawn over the button face: neither the face nor the indicator's grey.
bool IsInkOnFace(COLORREF c)
{
    return c != RGB(240, 240, 240) && c != RGB(128, 128, 128);
}

class CPlot3DViewSectionDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IPlotSectionSource::SetProcessSource(&source);
        for (int i = 0; i < 256; ++i)
        {
            palette[4 * i] = 0;
            palette[4 * i + 1] = 64;
            palette[4 * i + 2] = static_cast<std::uint8_t>(i);
        }
        source.m_temperature.m_paletteMin = 16.0;
        source.m_temperature.m_paletteMax = 37.0;
    }
    void TearDown() override { IPlotSectionSource::SetProcessSource(nullptr); }

    /// The Z section at z = 3 (u 0 .. 6, v 0 .. 3) in a 400 x 300 view.
    std::unique_ptr<CPlot3DViewSection> Open(bool withVectors = false)
    {
        // Every view starts from the default orientation (views remember theirs in the
        // settings).
        settings.m_orientation = {};
        section = MakeSection(source, 0, 3.0);
        if (!withVectors)
            section->SetVectorVariable(nullptr, true);
        source.m_current = section.get();
        auto view = std::make_unique<CPlot3DViewSection>(&source, &settings);
        view->SetPalette(palette);
        view->OnUpdate(0x8000);
        view->OnSize(CRect(0, 0, 400, 300));
        return view;
    }
    void Compose(CPlot3DViewSection& view, PaintTestCanvas& canvas) { view.DrawAll(canvas.dc()); }

    TSectionSource source;
    std::unique_ptr<CPlotSection> section;
    CSectionViewSettings settings;
    std::uint8_t palette[1024] = {};
};

TEST_F(CPlot3DViewSectionDrawTest, TheRasterIsCopiedOneToOneOntoTheImage)
{
    auto view = Open();
    PaintTestCanvas canvas(400, 300);
    Compose(*view, canvas);
    const CRect image = view->GetImageRect();
    const std::vector<std::uint8_t>& raster = view->GetRaster();
    // The minimum and maximum marks and their words lie in the bottom-left and top-right
    // corners.
    const CRect minMark(image.left, image.bottom - 45, image.left + 45, image.bottom);
    const CRect maxMark(image.right - 45, image.top, image.right, image.top + 45);
    for (int y = image.top; y < image.bottom; y += 9)
        for (int x = image.left; x < image.right; x += 9)
        {
            if (minMark.PtInRect(CPoint(x, y)) || maxMark.PtInRect(CPoint(x, y)))
                continue;
            const int index = raster[static_cast<std::size_t>(
                (image.bottom - 1 - y) * view->GetRasterStride() + x - image.left)];
            ASSERT_EQ(canvas.At(x, y), PaletteColour(index)) << "pixel " << x << ", " << y;
        }
    // Outside the frame: the button face.
    EXPECT_NE(canvas.At(2, 2), canvas.background());
}

TEST_F(CPlot3DViewSectionDrawTest, FootprintsAreHatchedOrTheSpaceBetweenThemBlanked)
{
    // Two blocks over root nodes X 0..1 and X 2..3 (u 0 .. 1 and 3 .. 6), Y 0..1 (v 0 .. 2).
    const int left[6] = {0, 1, 0, 1, 1, 3};
    const int right[6] = {2, 3, 0, 1, 1, 3};
    ASSERT_NE(source.AddPart(CPlotComponent::kSolidBlock, 0, left), nullptr);
    ASSERT_NE(source.AddPart(CPlotComponent::kSolidBlock, 0, right), nullptr);
    struct Case
    {
        const char* name;
        std::uint32_t flags;
        bool hatched;
        bool blanked;
    };
    const Case cases[] = {
        {"no values in solids", CVarBase::kOutsideComponents, true, false},
        {"values only in solids", CVarBase::kInsideSolids, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        source.m_temperature.m_flags = c.flags;
        auto view = Open();
        PaintTestCanvas canvas(400, 300);
        Compose(*view, canvas);
        // Inside the left block, away from its outline.
        const CPoint a = [&]
        {
            double p[2] = {0.5, 1.0};
            CPoint w;
            view->WorldToWindow(p, w);
            return w;
        }();
        int black = 0;
        int background = 0;
        for (int y = a.y - 8; y < a.y + 8; ++y)
            for (int x = a.x - 8; x < a.x + 8; ++x)
            {
                black += canvas.At(x, y) == kBlack;
                background += canvas.At(x, y) == kBackground;
            }
        if (c.hatched)
        {
            // Diagonals 8 pixels apart over the background colour.
            EXPECT_EQ(black, 32);
            EXPECT_EQ(background, 16 * 16 - 32);
            for (int y = a.y - 8; y < a.y + 8; ++y)
                for (int x = a.x - 8; x < a.x + 8; ++x)
                    if (canvas.At(x, y) == kBlack)
                    {
                        ASSERT_EQ((x - y) % 8, 0) << x << ", " << y;
                    }
        }
        else
        {
            EXPECT_EQ(black, 0);
            EXPECT_EQ(background, 0);
        }
        // Between the blocks (u 2, v 1) and above them (u 2, v 2.5).
        const double between[2][2] = {{2.0, 1.0}, {2.0, 2.5}};
        for (const auto& uv : between)
        {
            double p[2] = {uv[0], uv[1]};
            CPoint w;
            view->WorldToWindow(p, w);
            EXPECT_EQ(canvas.At(w.x, w.y) == kBackground, c.blanked) << uv[0] << ", " << uv[1];
        }
    }
}

TEST_F(CPlot3DViewSectionDrawTest, EquallySpacedGridLinesFallOnTheRulersMajorTicks)
{
    settings.m_gridMode = 1;
    auto view = Open();
    PaintTestCanvas canvas(400, 300);
    Compose(*view, canvas);
    const CRect image = view->GetImageRect();
    const CRect ruler = view->GetHorzRulerRect();
    const int middle = (image.top + image.bottom) / 2;
    int lines = 0;
    for (int x = image.left; x < image.right; ++x)
    {
        const bool gridLine = canvas.At(x, middle) == kGrey && canvas.At(x, middle + 3) == kGrey;
        // Only a major tick reaches 7 pixels below the ruler's top.
        const bool majorTick = canvas.At(x, ruler.top + 7) == kGrey;
        EXPECT_EQ(gridLine, majorTick) << "column " << x;
        lines += gridLine;
    }
    EXPECT_GE(lines, 2);
}

TEST_F(CPlot3DViewSectionDrawTest, AfterAFlipTheRulerRunsFromTheRight)
{
    auto ticks = [&](bool flipped)
    {
        auto view = Open();
        if (flipped)
            view->FlipHorizontal();
        PaintTestCanvas canvas(400, 300);
        Compose(*view, canvas);
        const CRect ruler = view->GetHorzRulerRect();
        std::set<int> columns;
        for (int x = ruler.left; x < ruler.right; ++x)
            if (canvas.At(x, ruler.top + 7) == kGrey)
                columns.insert(flipped ? ruler.left + ruler.right - 1 - x : x);
        return columns;
    };
    const std::set<int> plain = ticks(false);
    const std::set<int> mirrored = ticks(true);
    // The section's u runs 0 .. 6: the flipped ruler's major ticks mirror the plain ones (to
    // the rounding of a pixel).
    EXPECT_GE(plain.size(), 2u);
    ASSERT_EQ(mirrored.size(), plain.size());
    for (auto a = plain.begin(), b = mirrored.begin(); a != plain.end(); ++a, ++b)
        EXPECT_LE(std::abs(*a - *b), 1) << *a << " against " << *b;
}

TEST_F(CPlot3DViewSectionDrawTest, ArrowsOfAUniformFieldPointAlongIt)
{
    for (int i = 0; i < 3; ++i)
        FillBlockWith(
            source.m_fields->GetOrCreateField(source.m_components[i].get())->GetRootBlock(),
            [i](const TPoint3D&) { return i == 0 ? 1.0 : 0.0; });
    source.m_vector.m_maxMagnitude = 1.0;
    settings.m_vectorsAlongX = 4;
    settings.m_vectorsAlongY = 3;
    for (bool flipped : {false, true})
    {
        SCOPED_TRACE(flipped);
        auto view = Open(true);
        if (flipped)
            view->FlipHorizontal();
        PaintTestCanvas canvas(400, 300);
        Compose(*view, canvas);
        const CRect image = view->GetImageRect();
        const int unit = view->GetArrowUnit();
        ASSERT_GE(unit, 10);
        const int direction = flipped ? -1 : 1;
        // The arrow in the middle of the picture (column 1 of 4, row 1 of 3).
        const int x = image.left + (1 * (image.Width() - 1)) / 3;
        const int y = image.bottom - 1 - (1 * (image.Height() - 1)) / 2;
        const int startX = flipped ? image.left + (2 * (image.Width() - 1)) / 3 : x;
        EXPECT_EQ(canvas.At(startX + direction * unit / 2, y), kBlack);
        EXPECT_NE(canvas.At(startX - direction * 3, y), kBlack);
        EXPECT_NE(canvas.At(startX, y - 3), kBlack);
    }
}

TEST_F(CPlot3DViewSectionDrawTest, ArrowsColouredByAVariableWithoutARangeTakeTheFirstEntry)
{
    for (int i = 0; i < 3; ++i)
        FillBlockWith(
            source.m_fields->GetOrCreateField(source.m_components[i].get())->GetRootBlock(),
            [i](const TPoint3D&) { return i == 0 ? 1.0 : 0.0; });
    source.m_vector.m_maxMagnitude = 1.0;
    settings.m_vectorsAlongX = 1;
    settings.m_vectorsAlongY = 1;
    // The colouring variable's range is empty: every value maps to entry 0.
    source.m_empty.m_paletteMin = source.m_empty.m_paletteMax = 5.0;
    auto view = Open(true);
    section->SetVectorColorVariable(&source.m_empty, true);
    view->OnUpdate(0x20);
    ASSERT_TRUE(view->GetColourGrid().HasDimensions(1, 1));
    PaintTestCanvas canvas(400, 300);
    Compose(*view, canvas);
    // One arrow, at the centre of the picture, pointing right in the colour of entry 0.
    const CRect image = view->GetImageRect();
    const CPoint centre(image.left + (image.Width() - 1) / 2,
                        image.bottom - 1 - (image.Height() - 1) / 2);
    EXPECT_EQ(canvas.At(centre.x + view->GetArrowUnit() / 2, centre.y), PaletteColour(0));
}

TEST_F(CPlot3DViewSectionDrawTest, MinAndMaxMarksKeepTheirWordsInsideTheImage)
{
    auto view = Open();
    PaintTestCanvas canvas(400, 300);
    Compose(*view, canvas);
    const CRect image = view->GetImageRect();
    // Nothing but the marks and their words is drawn over the raster.
    const CRect ink = [&]
    {
        CRect box;
        for (int y = image.top; y < image.bottom; ++y)
            for (int x = image.left; x < image.right; ++x)
                if (IsInkOnRaster(canvas.At(x, y)))
                    box.UnionRect(box, CRect(x, y, x + 1, y + 1));
        return box;
    }();
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_TRUE(image.PtInRect(ink.TopLeft()));
    // The minimum at (0, 0) is the bottom-left corner, the maximum at (6, 3) the top right:
    // "Max" stands to the left of its mark and below it, "Min" to the right and above.
    double maxPoint[2] = {6, 3};
    CPoint max;
    view->WorldToWindow(maxPoint, max);
    EXPECT_EQ(max, CPoint(image.right - 1, image.top));
    EXPECT_GT(CountPixels(canvas.bitmap(), IsInkOnRaster,
                          CRect(max.x - 40, max.y, max.x - 5, max.y + 20)),
              10);
    double minPoint[2] = {0, 0};
    CPoint min;
    view->WorldToWindow(minPoint, min);
    EXPECT_GT(CountPixels(canvas.bitmap(), IsInkOnRaster,
                          CRect(min.x + 5, min.y - 20, min.x + 40, min.y)),
              10);
}

TEST_F(CPlot3DViewSectionDrawTest, ProbesAreDiamondsAndTheCurrentOneIsRinged)
{
    auto view = Open();
    view->m_collectProbes = [](std::vector<TSectionProbeMark>& probes)
    {
        probes.push_back({{1.5, 1.0, 0.0}, false});
        probes.push_back({{4.5, 2.5, 9.0}, true});
    };
    PaintTestCanvas canvas(400, 300);
    Compose(*view, canvas);
    double a[2] = {1.5, 1.0};
    double b[2] = {4.5, 2.5};
    CPoint pa;
    CPoint pb;
    view->WorldToWindow(a, pa);
    view->WorldToWindow(b, pb);
    for (const CPoint& p : {pa, pb})
    {
        EXPECT_EQ(canvas.At(p.x, p.y), kBlack);
        EXPECT_EQ(canvas.At(p.x + 2, p.y + 1), kBlack);
        EXPECT_NE(canvas.At(p.x + 4, p.y + 4), kBlack);
    }
    auto around = [](CPoint p) { return CRect(p.x - 6, p.y - 6, p.x + 7, p.y + 7); };
    EXPECT_EQ(CountPixels(canvas.bitmap(), kGreen, around(pa)), 0);
    EXPECT_GT(CountPixels(canvas.bitmap(), kGreen, around(pb)), 8);
}

TEST_F(CPlot3DViewSectionDrawTest, TheIndicatorsLCornerAndLettersFollowAQuarterTurn)
{
    auto inkAt = [&](bool rotated, CRect (*box)(const CRect&))
    {
        auto view = Open();
        if (rotated)
            view->Rotate(true);
        PaintTestCanvas canvas(400, 300);
        Compose(*view, canvas);
        CRect r = view->GetCornerRect();
        r.DeflateRect(3, 3);
        return CountPixels(canvas.bitmap(), IsInkOnFace, box(r));
    };
    // Unturned: the strokes meet at the bottom left; the horizontal letter ends at the right
    // above the bottom line. A clockwise turn flips the vertical axis: the strokes meet at the
    // top left and the horizontal letter hangs below the top line.
    auto lowerRight = [](const CRect& r)
    { return CRect(r.right - 6, r.bottom - 6, r.right, r.bottom); };
    auto upperRight = [](const CRect& r) { return CRect(r.right - 6, r.top, r.right, r.top + 6); };
    EXPECT_GT(inkAt(false, lowerRight), 3);
    EXPECT_EQ(inkAt(false, upperRight), 0);
    EXPECT_GT(inkAt(true, upperRight), 3);
    EXPECT_EQ(inkAt(true, lowerRight), 0);

    auto view = Open();
    view->Rotate(true);
    PaintTestCanvas canvas(400, 300);
    Compose(*view, canvas);
    CRect r = view->GetCornerRect();
    r.DeflateRect(3, 3);
    EXPECT_EQ(canvas.At(r.left + 5, r.top), kGrey);
    EXPECT_EQ(canvas.At(r.left, r.top + 5), kGrey);
    EXPECT_NE(canvas.At(r.left + 5, r.bottom - 1), kGrey);
}

TEST_F(CPlot3DViewSectionDrawTest, TheCursorCrossCrossesTheImageOnly)
{
    auto view = Open();
    const CRect image = view->GetImageRect();
    const CPoint at(image.left + 40, image.top + 30);
    view->SetCursorCross(at, true);
    ASSERT_TRUE(view->IsCursorCrossShown());
    PaintTestCanvas canvas(400, 300);
    Compose(*view, canvas);
    EXPECT_EQ(canvas.At(image.right - 3, at.y), kBlack);
    EXPECT_EQ(canvas.At(at.x, image.bottom - 3), kBlack);
    EXPECT_NE(canvas.At(image.right + 3, at.y), kBlack);
    // The rulers' markers point at the cursor's column and row: a triangle's tip, the middle
    // and the ends of its base, and beside the base's end nothing.
    const int above = view->GetHorzRulerRect().top - 1;
    const int beside = view->GetVertRulerRect().right;
    struct TMarkerPixel
    {
        int x, y;
        bool black;
    };
    const TMarkerPixel marks[] = {
        {at.x, above, true},           {at.x, above - 4, true},       {at.x - 3, above - 4, true},
        {at.x + 3, above - 4, true},   {at.x + 3, above, false},      {at.x + 4, above - 4, false},
        {at.x - 1, above - 1, false},  {beside, at.y, true},          {beside + 4, at.y, true},
        {beside + 4, at.y - 3, true},  {beside + 4, at.y + 3, true},  {beside, at.y + 3, false},
        {beside + 4, at.y + 4, false}, {beside + 1, at.y - 1, false},
    };
    for (const TMarkerPixel& m : marks)
        EXPECT_EQ(canvas.At(m.x, m.y) == kBlack, m.black) << m.x << ", " << m.y;
    view->SetCursorCross(CPoint(image.right + 5, at.y), true);
    EXPECT_FALSE(view->IsCursorCrossShown());
    PaintTestCanvas without(400, 300);
    Compose(*view, without);
    EXPECT_NE(without.At(at.x, above), kBlack);
    EXPECT_NE(without.At(beside, at.y), kBlack);
}

TEST_F(CPlot3DViewSectionDrawTest, WithoutASectionTheFramedAreaStaysEmpty)
{
    auto view = Open();
    source.m_current = nullptr;
    view->OnUpdate(0x1);
    PaintTestCanvas canvas(400, 300);
    Compose(*view, canvas);
    const CRect image = view->GetImageRect();
    EXPECT_EQ(canvas.Count(kBackground, image), image.Width() * image.Height());
}

} // namespace
