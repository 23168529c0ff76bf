// Tests of the 3-D view's pictures: the composition of a saved image (margins, legend, scene,
// frame), the scene as the window shows it, and the window left as it was.
#include "tests/viewer/views/scene3d/Scene3DTestSupport.h"

#include "platform/image/TDibImage.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace scene3d_test;

namespace
{

class CSceneOutputTest : public CScene3DTest
{
protected:
    /// Saves a picture of the size as a bitmap file and reads it back.
    void SavePicture(int width, int height)
    {
        const std::string path = m_folder / "picture.bmp";
        ASSERT_TRUE(m_view->SaveImage(path.c_str(), CSize(width, height)));
        ASSERT_TRUE(LoadDibFile(path.c_str(), m_picture));
        ASSERT_EQ(m_picture.GetInfo().width, width);
        ASSERT_EQ(m_picture.GetInfo().height, height);
    }
    /// Pixel of the saved picture, row y from the top.
    COLORREF At(int x, int y) const
    {
        const TWinDIBInfo& info = m_picture.GetInfo();
        const auto* p = static_cast<const std::uint8_t*>(info.bits) +
                        static_cast<std::size_t>(info.stride) *
                            static_cast<std::size_t>(m_picture.GetInfo().height - 1 - y) +
                        static_cast<std::size_t>(x) * 3;
        return RGB(p[2], p[1], p[0]);
    }
    /// Columns of the row `y` that are black (the frame's sides cross it).
    std::vector<int> BlackColumns(int y) const
    {
        std::vector<int> columns;
        for (int x = 0; x < m_picture.GetInfo().width; ++x)
            if (At(x, y) == RGB(0, 0, 0))
                columns.push_back(x);
        return columns;
    }

    TDIBMem m_picture;
};

} // namespace

TEST_F(CSceneOutputTest, PictureHasWhiteMarginsAFramedSceneAndTheLegend)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    struct TCase
    {
        int width;
        int height;
        bool legend;
    };
    // The last case takes the variables away.
    const TCase cases[] = {{1000, 750, true}, {640, 900, true}, {1000, 750, false}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " legend " << c.legend);
        if (!c.legend)
        {
            m_settings.m_scalarVariable = "";
            m_doc.ClearVariableSelection();
            m_doc.DeleteAllSections(m_doc.GetSections());
        }
        ASSERT_EQ(m_view->GetOutputLegendVariable() != nullptr, c.legend);
        ASSERT_NO_FATAL_FAILURE(SavePicture(c.width, c.height));
        const int margin = c.width / 50;
        const int w = c.width - 2 * margin;
        const int h = c.height - 2 * margin;
        // The margins are white all round.
        for (int i = 0; i < margin; ++i)
            for (int s = 0; s < c.width; s += 7)
            {
                ASSERT_EQ(At(s, i), RGB(255, 255, 255)) << s << "," << i;
                ASSERT_EQ(At(s, c.height - 1 - i), RGB(255, 255, 255)) << s;
            }
        for (int i = 0; i < margin; ++i)
            for (int s = 0; s < c.height; s += 7)
            {
                ASSERT_EQ(At(i, s), RGB(255, 255, 255)) << i << "," << s;
                ASSERT_EQ(At(c.width - 1 - i, s), RGB(255, 255, 255));
            }
        // The scene's frame: from the left margin to the legend's gap, or to the right
        // margin without a legend.
        const int f = static_cast<int>(0.05 * h);
        const int d = static_cast<int>(0.02 * h);
        const int g = static_cast<int>(0.017 * h);
        const int lw = CSVarDescriptor::GetScaledLegendWidth(h);
        const int right = c.legend ? w - g - lw : w;
        const CRect scene(margin, margin + f, margin + right, margin + h - 6 * d);
        const std::vector<int> black = BlackColumns((scene.top + scene.bottom) / 2);
        ASSERT_FALSE(black.empty());
        EXPECT_EQ(black.front(), scene.left);
        EXPECT_NE(std::find(black.begin(), black.end(), scene.right - 1), black.end());
        EXPECT_EQ(At(scene.left + 5, scene.top), RGB(0, 0, 0));
        EXPECT_EQ(At(scene.left + 5, scene.bottom - 1), RGB(0, 0, 0));
        // The block in the middle of the scene in the colour the window gives it.
        Frame();
        const COLORREF onScreen = Pixel(kWidth / 2, kHeight / 2);
        const COLORREF inPicture = At((scene.left + scene.right) / 2, (scene.top + scene.bottom) / 2);
        EXPECT_LE(ColourDistance(onScreen, inPicture), 0.002);
        EXPECT_NE(inPicture, static_cast<COLORREF>(m_settings.m_backgroundColor));
        if (!c.legend)
            continue;
        // The legend's bar: the palette from the bottom up.
        const int barRight = margin + w;
        const int barLeft = barRight - static_cast<int>(24 * h / 1000.0);
        const int x = (barLeft + barRight) / 2;
        const int rows = scene.Height();
        const TPaletteEntry* palette = m_palettes.GetCurrentPalette();
        for (int r : {2, rows / 4, rows / 2, rows * 3 / 4, rows - 3})
            EXPECT_EQ(At(x, scene.bottom - 1 - r), EntryColour(palette[r * 255 / (rows - 1)]))
                << "row " << r;
    }
}

TEST_F(CSceneOutputTest, WindowKeepsItsProjectionAndLabelScaleAfterAPicture)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    m_view->SetZoom(1.7);
    m_view->SetPan(0.2, -0.1);
    Frame();
    const std::vector<std::uint32_t> before = m_pixels;
    ASSERT_NO_FATAL_FAILURE(SavePicture(1200, 800));
    EXPECT_EQ(m_view->GetOutputScale(), 1.0);
    EXPECT_DOUBLE_EQ(m_view->GetZoom(), 1.7);
    Frame();
    EXPECT_EQ(m_pixels, before);
}

TEST_F(CSceneOutputTest, PictureThatCannotBeMadeOrWrittenShowsTheMessage)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    const std::string missing = m_folder / "no-such-folder/picture.png";
    const CSize sizes[] = {{0, 100}, {100, -1}};
    for (const CSize& size : sizes)
    {
        m_host.ClearMessageBoxes();
        EXPECT_FALSE(m_view->SaveImage((m_folder / "p.png").c_str(), size));
        ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
        EXPECT_EQ(m_host.GetMessageBoxes()[0].text, LoadResString(185));
    }
    m_host.ClearMessageBoxes();
    EXPECT_FALSE(m_view->SaveImage(missing.c_str(), CSize(300, 200)));
    ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(m_host.GetMessageBoxes()[0].text, LoadResString(185));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(CSceneOutputTest, ViewWithoutAClientAreaComposesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    // A view never sized (as a minimised one) has no width to scale the labels by.
    CPlot3DViewScene unsized(m_doc);
    CDC dc;
    CBitmap bitmap;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 200, 150));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(CRect(0, 0, 200, 150), RGB(255, 255, 255));
    unsized.ComposeOutput(dc, 200, 150, 1.0);
    dc.SelectObject(old);
    for (int y = 0; y < 150; y += 3)
        for (int x = 0; x < 200; x += 3)
            ASSERT_EQ(bitmap.GetPixelColor(x, y), RGB(255, 255, 255)) << x << "," << y;
}
