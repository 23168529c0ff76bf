// Tests of the section view's pages and pictures: pictures laid out as a page 200 mm wide at
// any width (read back from their files), mirrored pictures of flipped views, printed pages
// inside their 20 mm margins rendered back from a PDF, and the raster's divisor above the
// pixel limit.
#include "viewer/views/section/CPlot3DViewSection.h"

#include "tests/platform/TempFolder.h"

#include "../../fields/SectionTestSupport.h"

#include "viewer/settings/CSectionViewSettings.h"

#include "foundation/DibFiles.h"
#include "foundation/TDIBMem.h"

#include "platform/CScriptedUiService.h"
#include "platform/CStringTable.h"
#include "platform/TRegistry.h"
#include "platform/paint/CDC.h"
#include "platform/window/IWindowHost.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

/// A picture read back: red, green and blue bytes, top row first.
struct TPicture
{
    int width = 0;
    int height = 0;
    std::string rgb;

    COLORREF At(int x, int y) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(
            rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3);
        return RGB(p[0], p[1], p[2]);
    }
    /// The smallest rectangle around the pixels that pass `test` (empty when none).
    template <class Test> CRect Box(Test test, CRect area = CRect()) const
    {
        if (area.IsRectNull())
            area = CRect(0, 0, width, height);
        CRect box(width, height, 0, 0);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (test(At(x, y)))
                {
                    box.left = std::min(box.left, static_cast<LONG>(x));
                    box.top = std::min(box.top, static_cast<LONG>(y));
                    box.right = std::max(box.right, static_cast<LONG>(x + 1));
                    box.bottom = std::max(box.bottom, static_cast<LONG>(y + 1));
                }
        return box.left < box.right ? box : CRect();
    }
};

/// Palette entry i is RGB(i, 64, 0): never white, black or grey.
bool IsPaletteColour(COLORREF c)
{
    return GetGValue(c) == 64 && GetBValue(c) == 0;
}

/// The runs of neighbouring columns (first, end) that hold palette colours, left to right.
std::vector<std::pair<int, int>> PaletteColumnRuns(const TPicture& picture)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < picture.width; ++x)
    {
        bool found = false;
        for (int y = 0; y < picture.height && !found; ++y)
            found = IsPaletteColour(picture.At(x, y));
        if (!found)
            continue;
        if (!runs.empty() && runs.back().second == x)
            runs.back().second = x + 1;
        else
            runs.emplace_back(x, x + 1);
    }
    return runs;
}

class CPlot3DViewSectionOutputTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { SetCurrentStringTable("quenvale"); }
    void SetUp() override
    {
        IPlotSectionSource::SetProcessSource(&m_source);
        TRegistry<IUiService>::Set(&m_ui);
        for (int i = 0; i < 256; ++i)
        {
            m_palette[4 * i] = 0;
            m_palette[4 * i + 1] = 64;
            m_palette[4 * i + 2] = static_cast<std::uint8_t>(i);
        }
        m_source.m_temperature.m_paletteMin = 16.0;
        m_source.m_temperature.m_paletteMax = 37.0;
        // The longest arrow of the field (6, 3, 3).
        m_source.m_vector.m_maxMagnitude = std::sqrt(54.0);
        m_folder = m_temp.Path();
    }
    void TearDown() override
    {
        TRegistry<IUiService>::Set(nullptr);
        IPlotSectionSource::SetProcessSource(nullptr);
        // KEEP_SECTION_OUTPUT=1 keeps the pictures and pages to look at, copied to
        // "section-output" in the working folder before the temporary folder goes.
        if (std::getenv("KEEP_SECTION_OUTPUT"))
        {
            std::error_code ignored;
            std::filesystem::copy(m_folder, "section-output",
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing,
                                  ignored);
        }
    }

    /// The Z section at z = 3 (u 0 .. 6, v 0 .. 3), with the scalar and, when asked, the
    /// vectors, in a 400 x 300 view.
    std::unique_ptr<CPlot3DViewSection> Open(bool scalar, bool vectors)
    {
        m_settings.m_orientation = {};
        m_section = MakeSection(m_source, 0, 3.0);
        if (!vectors)
            m_section->SetVectorVariable(nullptr, true);
        if (!scalar)
            m_section->SetScalarVariable(nullptr, true);
        m_source.m_current = m_section.get();
        auto view = std::make_unique<CPlot3DViewSection>(&m_source, &m_settings);
        view->SetPalette(m_palette);
        view->OnUpdate(0x8000);
        view->OnSize(CRect(0, 0, 400, 300));
        return view;
    }
    TPicture Save(CPlot3DViewSection& view, CSize size, const char* name)
    {
        const std::string path = (m_folder / name).string();
        EXPECT_TRUE(view.SaveImage(path.c_str(), size));
        TPicture picture;
        TDIBMem dib;
        if (!LoadDibFile(path.c_str(), dib) || !DibToRgbRows(dib, picture.rgb))
            ADD_FAILURE() << "unreadable picture " << path;
        picture.width = dib.GetInfo().width;
        picture.height = dib.GetInfo().height;
        return picture;
    }
    /// The page printed into a PDF of `pw` x `ph` points at `dpi`, read back at 72 dots an
    /// inch.
    TPicture Print(CPlot3DViewSection& view, int pw, int ph, int dpi)
    {
        const TPrintPage page{pw * dpi / 72, ph * dpi / 72, dpi, dpi};
        const std::string pdf = (m_folder / "page.pdf").string();
        cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), pw, ph);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, 72.0 / dpi, 72.0 / dpi);
        {
            CDC dc;
            EXPECT_TRUE(dc.AttachContext(cr, CRect(0, 0, page.width, page.height)));
            view.OnPrint(dc, page);
            dc.DetachContext();
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
        const std::string ppm = (m_folder / "page").string();
        EXPECT_EQ(std::system(("pdftoppm -r 72 -singlefile " + pdf + " " + ppm).c_str()), 0);
        std::ifstream in(ppm + ".ppm", std::ios::binary);
        TPicture picture;
        std::string magic;
        int maxValue = 0;
        in >> magic >> picture.width >> picture.height >> maxValue;
        in.get();
        picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
        in.read(picture.rgb.data(), static_cast<std::streamsize>(picture.rgb.size()));
        return picture;
    }

    TSectionSource m_source;
    std::unique_ptr<CPlotSection> m_section;
    CSectionViewSettings m_settings;
    std::uint8_t m_palette[1024] = {};
    CScriptedUiService m_ui;
    TempFolder m_temp{"section-output"};
    std::filesystem::path m_folder;
};

} // namespace

TEST(SectionOutputRasterTest, DivisorKeepsTheRasterWithinTheLimit)
{
    struct TCase
    {
        long long width;
        long long height;
        int divisor;
    };
    // 150 x 100 mm at 600 dpi; at the limit and one pixel past it; far past it; nothing.
    const TCase cases[] = {{3543, 2362, 2},   {2048, 2048, 1}, {2049, 2048, 2},
                           {10000, 10000, 5}, {0, 0, 1},       {1, 4194304, 1}};
    for (const TCase& c : cases)
    {
        const int d = CSectionPictures::OutputRasterDivisor(c.width, c.height);
        EXPECT_EQ(d, c.divisor) << c.width << " x " << c.height;
        EXPECT_LE((c.width / d) * (c.height / d), CSectionPictures::kOutputRasterLimit);
    }
}

TEST_F(CPlot3DViewSectionOutputTest, PicturesAreLaidOutAsAPage200mmWideAtAnyWidth)
{
    auto view = Open(true, false);
    // The picture's parts scale with its width, also below 50 pixels (where a whole-number
    // scale would divide by zero) and at widths that do not divide evenly.
    struct TCase
    {
        CSize size;
        const char* name;
    };
    const TCase cases[] = {{{1280, 1024}, "wide.bmp"},
                           {{640, 512}, "half.bmp"},
                           {{333, 266}, "odd.bmp"},
                           {{40, 32}, "tiny.bmp"}};
    double rasterShare = 0.0;
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_ui.Reset();
        const TPicture picture = Save(*view, c.size, c.name);
        ASSERT_EQ(picture.width, c.size.cx);
        ASSERT_EQ(picture.height, c.size.cy);
        EXPECT_TRUE(m_ui.GetBoxes().empty());
        // White margins of a fiftieth of the width.
        const int margin = c.size.cx / 50;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (x < margin || y < margin || x >= picture.width - margin ||
                    y >= picture.height - margin)
                {
                    ASSERT_EQ(picture.At(x, y), RGB(255, 255, 255)) << x << ", " << y;
                }
        if (c.size.cx < 100)
        {
            // Too small for anything but the fact that it was written.
            continue;
        }
        // Runs of columns with palette colours: the raster first, the legend last.
        const std::vector<std::pair<int, int>> runs = PaletteColumnRuns(picture);
        ASSERT_GE(runs.size(), 2u);
        const CRect raster =
            picture.Box([&](COLORREF colour) { return IsPaletteColour(colour); },
                        CRect(runs.front().first, 0, runs.front().second, picture.height));
        ASSERT_FALSE(raster.IsRectEmpty());
        // The raster keeps the section's 2 : 1 shape and the same share of the width.
        EXPECT_NEAR(static_cast<double>(raster.Width()) / raster.Height(), 2.0, 0.02);
        const double share = static_cast<double>(raster.Width()) / c.size.cx;
        if (rasterShare == 0.0)
            rasterShare = share;
        EXPECT_NEAR(share, rasterShare, 0.01);
        // The legend right of the picture runs from the lowest colour at its foot to the
        // highest at its head.
        const int column = (runs.back().first + runs.back().second) / 2;
        ASSERT_GT(column, raster.right);
        int low = -1, high = -1, lowY = 0, highY = 0;
        for (int y = 0; y < picture.height; ++y)
            if (const COLORREF colour = picture.At(column, y); IsPaletteColour(colour))
            {
                const int r = GetRValue(colour);
                if (low < 0 || r < low)
                    low = r, lowY = y;
                if (r > high)
                    high = r, highY = y;
            }
        EXPECT_GT(high, low);
        EXPECT_LT(highY, lowY) << "the legend's highest colour is not above its lowest";
    }
}

TEST_F(CPlot3DViewSectionOutputTest, PictureOfAFlippedViewIsMirrored)
{
    struct TCase
    {
        bool horizontal;
        const char* name;
    };
    const TCase cases[] = {{true, "flipped horizontally"}, {false, "flipped vertically"}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto view = Open(true, false);
        const TPicture plain = Save(*view, CSize(800, 640), "plain.bmp");
        c.horizontal ? view->FlipHorizontal() : view->FlipVertical();
        const TPicture flipped = Save(*view, CSize(800, 640), "flipped.bmp");
        const auto inRaster = [](COLORREF colour) { return IsPaletteColour(colour); };
        const CRect a = plain.Box([&](COLORREF colour) { return inRaster(colour); });
        const CRect b = flipped.Box([&](COLORREF colour) { return inRaster(colour); });
        ASSERT_FALSE(a.IsRectEmpty());
        EXPECT_EQ(a, b);
        // Inside the picture (away from its frame) each pixel is its mirror's, give or take
        // a pixel where the stretch rounds.
        const CRect raster(a.left + 2, a.top + 2, a.left + a.Height() * 2 - 2, a.bottom - 2);
        int same = 0;
        int total = 0;
        for (int y = raster.top; y < raster.bottom; y += 3)
            for (int x = raster.left; x < raster.right; x += 3)
            {
                const int mx = c.horizontal ? a.left + a.Height() * 2 - 1 - (x - a.left) : x;
                const int my = c.horizontal ? y : a.top + a.bottom - 1 - y;
                const COLORREF want = flipped.At(x, y);
                ++total;
                for (const int d : {0, -1, 1})
                    if (plain.At(c.horizontal ? mx + d : mx, c.horizontal ? my : my + d) == want)
                    {
                        ++same;
                        break;
                    }
            }
        EXPECT_GT(same, total * 98 / 100) << same << " of " << total;
        // And it is not the picture unflipped.
        int unchanged = 0;
        for (int x = raster.left; x < raster.right; x += 3)
            unchanged += plain.At(x, raster.top + 5) == flipped.At(x, raster.top + 5) ? 1 : 0;
        EXPECT_LT(unchanged, raster.Width() / 3 / 2);
    }
}

TEST_F(CPlot3DViewSectionOutputTest, APageHoldsThePictureInsideItsMarginsWithTheRasterCapped)
{
    auto view = Open(true, true);
    // An A5 page across, in points: its picture is 129.4 x 64.7 mm, 3057 x 1528 dots at
    // 600 dpi (past the raster's limit) and 1529 x 764 at 300 dpi.
    const int pw = 595, ph = 420;
    struct TCase
    {
        int dpi;
        int divisor;
    };
    for (const TCase c : {TCase{300, 1}, TCase{600, 2}})
    {
        SCOPED_TRACE(c.dpi);
        const TPicture page = Print(*view, pw, ph, c.dpi);
        ASSERT_EQ(page.width, pw);
        ASSERT_EQ(page.height, ph);
        // 20 mm is 56.7 points: nothing is printed nearer the edges.
        const CRect ink = page.Box([](COLORREF colour) { return colour != RGB(255, 255, 255); });
        ASSERT_FALSE(ink.IsRectEmpty());
        EXPECT_GE(ink.left, 56);
        EXPECT_GE(ink.top, 56);
        EXPECT_LE(ink.right, pw - 56);
        EXPECT_LE(ink.bottom, ph - 56);
        // The raster fills most of the picture.
        const CRect raster = page.Box(IsPaletteColour);
        EXPECT_GT(raster.Width(), 300);
        EXPECT_EQ(view->GetPictures().GetOutputRasterDivisor(), c.divisor);
        const CSize samples = view->GetPictures().GetOutputRasterSize();
        EXPECT_LE(static_cast<long long>(samples.cx) * samples.cy,
                  CSectionPictures::kOutputRasterLimit);
        EXPECT_NEAR(samples.cx * c.divisor * 25.4 / c.dpi, 129.4, 0.3)
            << samples.cx << " x " << samples.cy;
    }
}

TEST_F(CPlot3DViewSectionOutputTest, AVectorOnlySectionPrintsNoRasterOrLegend)
{
    auto view = Open(false, true);
    ASSERT_EQ(view->GetScalarVariable(), nullptr);
    ASSERT_NE(view->GetVectorVariable(), nullptr);
    const TPicture picture = Save(*view, CSize(800, 640), "vectors.bmp");
    EXPECT_TRUE(picture.Box(IsPaletteColour).IsRectEmpty());
    // The arrows are drawn (in the settings' arrow colour, black by default).
    EXPECT_FALSE(picture
                     .Box([](COLORREF colour)
                          { return colour == RGB(196, 196, 32) || colour == RGB(0, 0, 0); })
                     .IsRectEmpty());
    EXPECT_EQ(view->GetPictures().GetOutputRasterDivisor(), 0);
}

TEST_F(CPlot3DViewSectionOutputTest,
       NoSectionComposesNothingAnUnsizedViewItsSectionAndAFailedWriteSaysSo)
{
    auto view = Open(true, false);
    // A file that cannot be written: message 185 and false.
    const std::string path = (m_folder / "missing" / "picture.bmp").string();
    m_ui.Reset();
    EXPECT_FALSE(view->SaveImage(path.c_str(), CSize(200, 100)));
    ASSERT_EQ(m_ui.GetBoxes().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(path));
    // A view never sized (as a minimised one) still gives the picture of its section: the
    // page does not scale by the window.
    CPlot3DViewSection unsized(&m_source, &m_settings);
    unsized.SetPalette(m_palette);
    unsized.OnUpdate(0x8000);
    const TPicture whole = Save(unsized, CSize(400, 300), "unsized.bmp");
    EXPECT_FALSE(whole.Box(IsPaletteColour).IsRectEmpty());
    // Without a section the picture is white.
    m_source.m_current = nullptr;
    view->OnUpdate(0x1);
    ASSERT_FALSE(view->HasImage());
    const TPicture blank = Save(*view, CSize(200, 100), "blank.bmp");
    EXPECT_TRUE(blank.Box([](COLORREF c) { return c != RGB(255, 255, 255); }).IsRectEmpty());
}
