// Tests of the 3-D view's pictures: the composition of a saved image (margins, legend, scene,
// frame), the scene as the window shows it, and the window left as it was.
#include "tests/viewer/views/scene3d/Scene3DTestSupport.h"

#include "tests/platform/image/AviProbe.h"

#include "viewer/views/scene3d/CSceneSection.h"
#include "viewer/views/scene3d/ExportAviAnimation.h"
#include "viewer/views/scene3d/OutputComposition.h"

#include "viewer/settings/CMiscSettings.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/treenodes/CObjManNode.h"
#include "viewer/treenodes/CObjManSection.h"

#include "platform/image/TDibImage.h"
#include "platform/window/CHeadlessHost.h"
#include "platform/window/Clipboard.h"
#include "platform/window/IWindowHost.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

using namespace scene3d_test;

namespace
{

// Checks what the 3-D view gives out as pictures: saved image files, a clipboard area, rows
// rendered into a bitmap, AVI films and a printed page. The picture tests open a model, have the
// view render and compare the pixels with the window, with a second rendering or with the layout's
// arithmetic. The film tests build on the same class but open the view with a film chooser of
// their own, then decode the written film and measure it against pictures taken step by step. Many
// of them also check that zoom, output scale, time step or section position is as before once the
// output is done.
class CSceneOutputTest : public CScene3DTest
{
protected:
    /// Saves a picture of the size as a bitmap file and reads it back.
    void SavePicture(int width, int height)
    {
        // Each call overwrites the same file and m_picture, so At() and BlackColumns() speak of
        // the latest picture. The ASSERT macros leave only this method, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        const std::string path = m_folder / "picture.bmp";
        ASSERT_TRUE(m_view->SaveImage(path.c_str(), CSize(width, height)));
        ASSERT_TRUE(LoadDibFile(path.c_str(), m_picture));
        ASSERT_EQ(m_picture.GetInfo().width, width);
        ASSERT_EQ(m_picture.GetInfo().height, height);
    }
    /// Pixel of the saved picture, row y from the top.
    COLORREF At(int x, int y) const
    {
        // The rows are stored bottom-up, so row y from the top is stored row height - 1 - y: in a
        // picture 750 high the top row is stored row 749. A pixel takes three bytes in the order
        // blue, green, red, hence the swap into RGB().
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
        // Only exact black counts, and the columns come out in ascending order, so front() is the
        // leftmost one. The list is empty when the row has no black pixel.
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
    // The order matters: the case without a legend changes the settings and the document and
    // nothing restores them, so a legend case placed after it would fail.
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " legend " << c.legend);
        if (!c.legend)
        {
            m_settings.m_scalarVariable = "";
            m_doc.GetVariablePart().ClearVariableSelection();
            m_doc.GetSectionPart().DeleteAllSections(m_doc.GetSections());
        }
        // Confirms the precondition of the layout below before a picture is made: a legend
        // variable exists exactly when the case expects a legend.
        ASSERT_EQ(m_view->GetPictures().GetOutputLegendVariable() != nullptr, c.legend);
        ASSERT_NO_FATAL_FAILURE(SavePicture(c.width, c.height));
        // The margin comes from the width alone and is used on all four sides. For 1000 x 750 it
        // is 20, which leaves w = 960 and h = 710 for the content.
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
        // The bands scale with the inner height and are cut to whole pixels one by one. With h =
        // 710, f is 35, d is 14 and g is 12, so the scene runs from row 20 + 35 = 55 to row 20 +
        // 710 - 6 x 14 = 646, the bottom row excluded. Rounding the sum instead of each part could
        // shift an edge by a pixel.
        const int d = static_cast<int>(0.02 * h);
        const int g = static_cast<int>(0.017 * h);
        const int lw = CSVarDescriptor::GetScaledLegendWidth(h);
        const int right = c.legend ? w - g - lw : w;
        const CRect scene(margin, margin + f, margin + right, margin + h - 6 * d);
        // The middle row crosses both vertical sides of the frame. The right side is searched for
        // in the list, not taken as its last entry, so black further right does no harm.
        const std::vector<int> black = BlackColumns((scene.top + scene.bottom) / 2);
        ASSERT_FALSE(black.empty());
        EXPECT_EQ(black.front(), scene.left);
        EXPECT_NE(std::find(black.begin(), black.end(), scene.right - 1), black.end());
        // Five columns in from the left side, so that the pixel belongs to the horizontal sides
        // and not to the vertical one. The rectangle's bottom is exclusive, hence bottom - 1.
        EXPECT_EQ(At(scene.left + 5, scene.top), RGB(0, 0, 0));
        EXPECT_EQ(At(scene.left + 5, scene.bottom - 1), RGB(0, 0, 0));
        // The block in the middle of the scene in the colour the window gives it.
        Frame();
        const COLORREF onScreen = Pixel(kWidth / 2, kHeight / 2);
        const COLORREF inPicture =
            At((scene.left + scene.right) / 2, (scene.top + scene.bottom) / 2);
        EXPECT_LE(ColourDistance(onScreen, inPicture), 0.002);
        EXPECT_NE(inPicture, static_cast<COLORREF>(m_settings.m_backgroundColor));
        if (!c.legend)
            continue;
        // The legend's bar: the palette from the bottom up.
        const int barRight = margin + w;
        // The bar is 24 thousandths of the inner height wide and ends at the right margin: for h =
        // 710 that is 17 pixels, from column 963 to 980, and column 971 is sampled.
        const int barLeft = barRight - static_cast<int>(24 * h / 1000.0);
        const int x = (barLeft + barRight) / 2;
        const int rows = scene.Height();
        const TPaletteEntry* palette = m_palettes.GetCurrentPalette();
        // Row r counted from the bottom maps to palette entry r * 255 / (rows - 1) in integer
        // arithmetic. With 591 rows, r = 2 gives entry 0, r = 295 gives 127 and r = 588 gives 254.
        // The samples stay two rows clear of the ends, where the frame lies.
        for (int r : {2, rows / 4, rows / 2, rows * 3 / 4, rows - 3})
            EXPECT_EQ(At(x, scene.bottom - 1 - r), EntryColour(palette[r * 255 / (rows - 1)]))
                << "row " << r;
    }
}

TEST_F(CSceneOutputTest, ScreenshotAreaGoesToTheClipboardFromTheViewsOwnFrame)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    // Drawn before screenshot mode begins, this frame is the reference without a tracker outline
    // that the copied pixels are compared with further down.
    ASSERT_NO_FATAL_FAILURE(Frame());
    ASSERT_TRUE(m_view->RunCommand(kScreenshotModeCommand));
    // An area drawn with the mouse, then confirmed by a double click inside it.
    const CRect area(40, 30, 40 + 61, 30 + 47);
    ASSERT_TRUE(CHeadlessHost::MouseDown(*m_view, area.TopLeft()));
    ASSERT_TRUE(CHeadlessHost::MouseMove(*m_view, area.BottomRight(), MK_LBUTTON));
    ASSERT_TRUE(CHeadlessHost::MouseUp(*m_view, area.BottomRight()));
    ASSERT_EQ(m_view->GetAreaTracker().state, TAreaSelection::kDefined);
    // The rectangle is taken from the tracker and normalised, so the expected bitmap size follows
    // the area the view really holds. Its centre is certain to lie inside for the double click.
    CRect chosen = m_view->GetAreaTracker().GetRect();
    chosen.NormalizeRect();
    const CPoint inside = chosen.CenterPoint();
    // The double click is sent as a raw message with the point packed into lParam, x in the low
    // word and y in the high word.
    m_view->SendMessage(WM_LBUTTONDBLCLK, 0,
                        MAKELPARAM(static_cast<WORD>(inside.x), static_cast<WORD>(inside.y)));

    CBitmap copied;
    ASSERT_TRUE(GetClipboardBitmap(copied));
    ASSERT_EQ(copied.GetWidth(), chosen.Width());
    ASSERT_EQ(copied.GetHeight(), chosen.Height());
    // The scene's pixels under the area, the tracker's outline left out.
    for (int y = 0; y < chosen.Height(); y += 3)
        for (int x = 0; x < chosen.Width(); x += 5)
            ASSERT_EQ(copied.GetPixelColor(x, y), Pixel(chosen.left + x, chosen.top + y))
                << x << ", " << y;
    // Confirming leaves screenshot mode but keeps the area defined.
    EXPECT_EQ(m_view->GetMode(), CPlot3DViewScene::kModeSelect);
    EXPECT_EQ(m_view->GetAreaTracker().state, TAreaSelection::kDefined);
    ASSERT_FALSE(m_host.GetMessageBoxes().empty());
    EXPECT_EQ(m_host.GetMessageBoxes().back().text,
              CString("Selected area has been copied to clipboard as a picture."));
}

TEST_F(CSceneOutputTest, WindowKeepsItsProjectionAndLabelScaleAfterAPicture)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    // Zoom and pan differ from plain values such as 1 and 0, so a picture that reset them instead
    // of restoring them would show in the comparison.
    m_view->SetZoom(1.7);
    m_view->SetPan(0.2, -0.1);
    Frame();
    // A copy is needed because the next Frame() fills m_pixels again.
    const std::vector<std::uint32_t> before = m_pixels;
    // The picture's 3:2 shape differs from the window's 4:3, so a projection left over from the
    // picture would change the next frame.
    ASSERT_NO_FATAL_FAILURE(SavePicture(1200, 800));
    EXPECT_EQ(m_view->GetOutputScale(), 1.0);
    EXPECT_DOUBLE_EQ(m_view->GetZoom(), 1.7);
    Frame();
    EXPECT_EQ(m_pixels, before);
}

TEST_F(CSceneOutputTest, PictureRenderedInTilesEqualsTheOneRenderedWhole)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    // The triad sits in the picture's corner, not in every tile's.
    m_settings.m_bShowAxesTriad = 1;
    m_view->SetZoom(1.3);
    m_view->SetPan(0.1, -0.05);
    // Renders one picture under a tile limit and sets the limit back to 0, which stands for
    // rendering in one piece, so that no call influences the next.
    const auto render = [&](int limit, int width, int height)
    {
        m_view->SetOutputTileLimit(limit);
        TDibImage image;
        image.Allocate(width, height);
        EXPECT_TRUE(m_view->GetPictures().RenderToImageFbo(image, 1.0));
        m_view->SetOutputTileLimit(0);
        return image;
    };
    struct TCase
    {
        int limit;
        int width;
        int height;
    };
    // Tiles that divide the picture, that do not, and a single row of them.
    const TCase cases[] = {{100, 400, 300}, {64, 333, 251}, {128, 500, 90}};
    // 400 x 300 divides evenly by 100. 333 and 251 leave 13 and 59 over after whole tiles of 64. A
    // height of 90 stays below 128, which gives the single row.
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.limit);
        const TDibImage whole = render(0, c.width, c.height);
        const TDibImage tiled = render(c.limit, c.width, c.height);
        int different = 0;
        int far = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                const std::uint8_t* a = whole.PixelFromTop(x, y);
                const std::uint8_t* b = tiled.PixelFromTop(x, y);
                // A pixel's difference is that of its worst channel, so a shift in one colour
                // cannot be averaged away by the other two.
                const int d =
                    std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
                different += d > 0 ? 1 : 0;
                far += d > 48 ? 1 : 0;
            }
        // Edges may fall a pixel apart where a tile's projection rounds differently.
        EXPECT_LT(different, c.width * c.height / 100) << different;
        // Two limits work together: fewer than 1% of the pixels may differ at all and fewer than
        // 0.5% by more than 48 levels. For 400 x 300 that means fewer than 1200 and fewer than 600
        // pixels.
        EXPECT_LT(far, c.width * c.height / 200) << far;
    }
    // The window is as it was.
    EXPECT_EQ(m_view->GetOutputScale(), 1.0);
}

TEST_F(CSceneOutputTest, SceneRenderedIntoABitmapsRowsEqualsTheDibPicture)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    m_settings.m_bShowAxesTriad = 1;
    m_view->SetZoom(1.3);
    struct TCase
    {
        int limit;
        int width;
        int height;
        bool topDown;
        CPoint at;
    };
    // Whole and in tiles, into bitmaps stored either way up, at the corner and inside.
    const TCase cases[] = {{0, 333, 251, true, {5, 7}},
                           {100, 333, 251, false, {3, 2}},
                           {0, 64, 40, false, {0, 0}},
                           {64, 130, 70, true, {0, 9}}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.limit
                                        << (c.topDown ? " top-down" : " bottom-up"));
        m_view->SetOutputTileLimit(c.limit);
        TDibImage expected;
        expected.Allocate(c.width, c.height);
        // The expected picture is rendered under the same tile limit as the rows, so both go
        // through the same tiling and can be compared for equality, without the tolerance the tile
        // test needs.
        ASSERT_TRUE(m_view->GetPictures().RenderToImageFbo(expected, 1.0));
        CBitmap bitmap;
        BITMAPINFO header{};
        header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        // The bitmap is larger than the scene on every side that has an offset, and always by 3
        // columns on the right and 4 rows below. For the first case it is 5 + 333 + 3 = 341 wide
        // and 7 + 251 + 4 = 262 high, so writing past the rectangle shows.
        header.bmiHeader.biWidth = c.at.x + c.width + 3;
        const int rows = c.at.y + c.height + 4;
        // In a DIB header a negative height means that the top row is stored first, a positive one
        // that the bottom row is.
        header.bmiHeader.biHeight = c.topDown ? -rows : rows;
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 32;
        header.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        ASSERT_TRUE(bitmap.CreateDIBSection(&header, &bits));
        // Fills every byte with a known pattern, so that any byte written outside the scene's
        // rectangle can be told from an untouched one.
        std::memset(bits, 0x5A, static_cast<std::size_t>(bitmap.GetStride()) * rows);
        // The stride is the step in memory from one picture row to the row below it. In a
        // bottom-up bitmap the lower row has the smaller address, so the step is negative.
        const std::ptrdiff_t stride = c.topDown ? bitmap.GetStride() : -bitmap.GetStride();
        // The start address is the scene's top left pixel: row at.y, then 4 bytes for each column
        // skipped. For the offset {3, 2} that is 12 bytes into row 2.
        ASSERT_TRUE(m_view->GetPictures().RenderToRows(
            c.width, c.height, bitmap.GetRow(c.at.y) + 4 * std::size_t(c.at.x), stride, true, 1.0));
        m_view->SetOutputTileLimit(0);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < bitmap.GetWidth(); ++x)
            {
                const BYTE* p = bitmap.GetRow(y) + 4 * x;
                const int px = x - c.at.x;
                const int py = y - c.at.y;
                if (px < 0 || py < 0 || px >= c.width || py >= c.height)
                {
                    // Nothing outside the scene's rectangle is touched.
                    ASSERT_TRUE(p[0] == 0x5A && p[1] == 0x5A && p[2] == 0x5A && p[3] == 0x5A)
                        << x << ", " << y;
                    continue;
                }
                const std::uint8_t* e = expected.PixelFromTop(px, py);
                // Only blue, green and red are compared; the fourth byte of a 32-bit pixel is left
                // open inside the rectangle.
                ASSERT_TRUE(p[0] == e[0] && p[1] == e[1] && p[2] == e[2]) << px << ", " << py;
            }
    }
    EXPECT_EQ(m_view->GetOutputScale(), 1.0);
}

TEST_F(CSceneOutputTest, PictureThatCannotBeMadeOrWrittenShowsTheMessage)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    const std::string missing = m_folder / "no-such-folder/picture.png";
    // One size has a zero width, the other a negative height, so each side is refused on its own
    // while the other is valid.
    const CSize sizes[] = {{0, 100}, {100, -1}};
    for (const CSize& size : sizes)
    {
        m_host.ClearMessageBoxes();
        EXPECT_FALSE(m_view->SaveImage((m_folder / "p.png").c_str(), size));
        ASSERT_EQ(m_host.GetMessageBoxes().size(), 1u);
        EXPECT_EQ(m_host.GetMessageBoxes()[0].text, LoadResString(185));
    }
    m_host.ClearMessageBoxes();
    // Here the size is valid and the file cannot be created, because its folder does not exist.
    // The user gets the same message, once, as for an impossible size.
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
    // White all over beforehand, so that anything ComposeOutput draws would stand out in the
    // sampling below.
    dc.FillSolidRect(CRect(0, 0, 200, 150), RGB(255, 255, 255));
    unsized.GetPictures().ComposeOutput(dc, 200, 150, 1.0);
    dc.SelectObject(old);
    for (int y = 0; y < 150; y += 3)
        for (int x = 0; x < 200; x += 3)
            ASSERT_EQ(bitmap.GetPixelColor(x, y), RGB(255, 255, 255)) << x << "," << y;
}

// ---- Films ----------------------------------------------------------------------------------

namespace
{

/// The block with its top at 310, 350 and 390 in steps 0, 1 and 2 (times 0, 10 and 20 s); the
/// field rises along z in step 0, along x in step 1 and along y in step 2, so that each step
/// looks different whatever range the palette takes.
TPlotFileModel ThreeStepModel()
{
    TPlotFileModel model = BlockModel(390, 310);
    for (int k = 1; k < 3; ++k)
    {
        // A copy by value: the references taken below point into this copy, so the push_back at
        // the loop's end cannot invalidate them and step 0 keeps its values.
        TPlotStep step = model.steps[0];
        step.time = 10.0f * static_cast<float>(k);
        std::vector<float>& values = step.surfaceValues[0][0].values;
        // The last four surface values become 350 for k = 1 and 390 for k = 2.
        std::fill(values.end() - 4, values.end(), 310.0f + 40.0f * static_cast<float>(k));
        std::vector<float>& t = step.fields[0].blocks[0].values;
        std::size_t n = 0;
        for (int z = 0; z < 4; ++z)
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    t[n++] = 300.0f + 100.0f * static_cast<float>(k == 1 ? x : y) / 3.0f;
        // The loops above fill the 4 x 4 x 4 field with x running fastest, then y, then z. A
        // coordinate of 0 to 3 gives 300 to 400, for example 333.3 at x = 1 in step 1.
        model.steps.push_back(step);
    }
    return model;
}

class CSceneFilmTest : public CSceneOutputTest
{
protected:
    void SetUp() override
    {
        CSceneOutputTest::SetUp();
        // The settings' rate gives the time step films their 2 frames a second. A frameRate of 0
        // in m_choice means that the chooser leaves the offered rate alone.
        m_avi.timeStepFps = 2.0;
        m_choice.frameRate = 0;
    }
    void OpenFilm(const TPlotFileModel& model)
    {
        ASSERT_TRUE(m_doc.OpenDocumentFile(Write(model).c_str()));
        // One fixed range for all steps, so that equal colours mean equal values in each of them.
        if (CSVarDescriptor* t = m_doc.FindScalarVariable("T"))
            m_doc.GetVariablePart().SetVariablePaletteRange(t, 300, 400);
        // With nothing selected the view has no legend, so a film frame is exactly as wide as the
        // view.
        m_doc.SetCurrentObject(nullptr);
        CPlot3DViewScene::TEnvironment environment;
        environment.settings = &m_settings;
        environment.palettes = &m_palettes;
        environment.avi = &m_avi;
        // Takes the place of the film dialog. It notes the offered name before overwriting it, and
        // an empty path in m_choice plays the user's cancel. It reads m_choice when the command
        // runs, so a test may set its choices after opening the view.
        environment.chooseFilm = [this](int mode, TAviFilmChoices& choices)
        {
            m_defaultName = choices.path;
            m_modes.push_back(mode);
            if (m_choice.path.IsEmpty())
                return false;
            choices.path = m_choice.path;
            choices.compression = m_choice.compression;
            if (m_choice.frameRate > 0)
                choices.frameRate = m_choice.frameRate;
            return true;
        };
        m_view = std::make_unique<CPlot3DViewScene>(m_doc, environment);
        ASSERT_TRUE(m_view->CreateView(&m_parent, CRect(0, 0, kWidth, kHeight), 1000));
        LookDown();
    }
    /// The view's own picture of the current state, as ffmpeg gives frames.
    std::vector<std::uint8_t> ViewPicture()
    {
        TDibImage image;
        image.Allocate(kWidth, kHeight);
        EXPECT_TRUE(m_view->GetPictures().RenderToImageFbo(image, 1.0));
        std::vector<std::uint8_t> rgb;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const std::uint8_t* p = image.PixelFromTop(x, y);
                // The image holds blue, green, red; decoded film frames hold red, green, blue, so
                // the bytes are swapped here to make the two comparable.
                rgb.insert(rgb.end(), {p[2], p[1], p[0]});
            }
        return rgb;
    }
    /// The scene part (without the legend strip) of a decoded frame `width` wide.
    static std::vector<std::uint8_t> ScenePart(const std::vector<std::uint8_t>& frame, int width)
    {
        // Keeps the first kWidth pixels of each row. For a frame exactly kWidth wide this returns
        // the whole frame.
        std::vector<std::uint8_t> rgb;
        for (int y = 0; y < kHeight; ++y)
            rgb.insert(rgb.end(), frame.begin() + (y * width) * 3,
                       frame.begin() + (y * width + kWidth) * 3);
        return rgb;
    }

    AviExportSettings m_avi;
    TAviFilmChoices m_choice;
    CString m_defaultName;
    std::vector<int> m_modes;
};

} // namespace

TEST(OutputCompositionTest, ThePaintLineNamesTheVariableOfComponentsInItsColours)
{
    SetCurrentStringTable("quenvale");
    CSVarDescriptor t("T", 0x3u);
    struct TCase
    {
        const char* name;
        bool variable;
        std::uint32_t flags;
        std::uint32_t appearance;
        const char* line;
    };
    // The line appears only when a variable is given and a visible component is coloured by it.
    // Each of the other cases breaks one of these conditions.
    const TCase cases[] = {
        {"painted", true, CObjManNode::kHasAppearance, CObjManNode::kVariableColour,
         "Component surfaces are painted with 'T'"},
        {"no variable", false, CObjManNode::kHasAppearance, CObjManNode::kVariableColour, ""},
        {"own colours", true, CObjManNode::kHasAppearance, CObjManNode::kOwnColour, ""},
        {"hidden", true, CObjManNode::kHasAppearance | CObjManNode::kHidden,
         CObjManNode::kVariableMaxColour, ""},
    };
    for (const TCase& c : cases)
    {
        CObjManGroup components;
        components.InsertChild(std::make_unique<CObjManNode>(c.flags, c.appearance));
        EXPECT_STREQ(ComponentPaintLine(c.variable ? &t : nullptr, &components).GetString(), c.line)
            << c.name;
    }
    // A missing component group is allowed and gives an empty line.
    EXPECT_TRUE(ComponentPaintLine(&t, nullptr).IsEmpty());
}

TEST(AviFilmCountsTest, NamesAndCounts)
{
    // Only the last dot of the file name starts the extension: case.a.plt becomes case.a.avi. The
    // dot in the folder run.1 does not count, a name without a dot gets .avi appended, and a
    // trailing dot is replaced.
    const std::pair<const char*, const char*> names[] = {
        {"/data/run.1/board.plt", "/data/run.1/board.avi"},
        {"/data/board", "/data/board.avi"},
        {"C:\\runs.v2\\case.a.plt", "C:\\runs.v2\\case.a.avi"},
        {"/data/board.", "/data/board.avi"},
    };
    for (const auto& [plot, film] : names)
        EXPECT_STREQ(DefaultAviFileName(plot).GetString(), film) << plot;
    // The project name drops the folder and, unlike the film's name, everything from the first dot
    // on: case.a.plt gives case.
    const std::pair<const char*, const char*> projects[] = {
        {"/data/run.1/board.plt", "board"},
        {"C:\\runs.v2\\case.a.plt", "case"},
        {"board", "board"},
    };
    for (const auto& [plot, project] : projects)
        EXPECT_STREQ(AviProjectName(plot).GetString(), project) << plot;
    // The count is max(1, 2 x rate) cut to a whole number, plus 1. A rate of 2.4 gives 4.8, cut to
    // 4, so 5 frames; a rate of 0.1 is raised to 1 and gives 2.
    const std::pair<double, int> credits[] = {{10.0, 21}, {0.5, 2}, {1.0, 3}, {0.1, 2}, {2.4, 5}};
    for (const auto& [rate, frames] : credits)
        EXPECT_EQ(AviCreditsFrameCount(rate), frames) << rate;
    TAviFilmSource source;
    source.particleRate = 10;
    source.timeStepCount = 7;
    source.sweepCount = 4;
    TAviFilmChoices choices;
    choices.duration = 5;
    // Particle films take rate times duration plus the starting picture, 10 x 5 + 1 = 51. The
    // other two kinds have one picture per time step or sweep position, whatever the duration.
    EXPECT_EQ(AviPictureFrameCount(IAnimationFrameCreator::kParticles, source, choices), 51);
    EXPECT_EQ(AviPictureFrameCount(IAnimationFrameCreator::kTimeSteps, source, choices), 7);
    EXPECT_EQ(AviPictureFrameCount(IAnimationFrameCreator::kSectionPositions, source, choices), 4);
}

TEST_F(CSceneFilmTest, TimeStepFilmShowsEachStepThenTheCreditsAndPutsTheStepBack)
{
    ASSERT_NO_FATAL_FAILURE(OpenFilm(ThreeStepModel()));
    ASSERT_EQ(m_doc.GetTimeStepCount(), 3);
    // The section faces the camera: the field shows around the block.
    ASSERT_TRUE(m_doc.GetCurrentSection());
    m_doc.GetSectionPart().SetSectionPlane(0, 1.5, m_doc.GetCurrentSection());
    // The film starts from the middle step, so a view left at the first or the last step would be
    // noticed afterwards. Loading a step changes the document; the OnUpdate call after it tells
    // the view.
    ASSERT_TRUE(m_doc.GetTimeStepPart().LoadTimeStep(1));
    m_view->OnUpdate(nullptr, CPlot3DDoc::hintTimeStep);
    ASSERT_TRUE(m_view->GetCommandState(kAviTimeStepsCommand).enabled);
    ASSERT_TRUE(m_view->GetLegendVariable() == nullptr);
    // What the view shows at each step.
    std::vector<std::vector<std::uint8_t>> expected;
    for (int k = 0; k < 3; ++k)
    {
        ASSERT_TRUE(m_doc.GetTimeStepPart().LoadTimeStep(k));
        m_view->OnUpdate(nullptr, CPlot3DDoc::hintTimeStep);
        expected.push_back(ViewPicture());
    }
    ASSERT_TRUE(m_doc.GetTimeStepPart().LoadTimeStep(1));
    m_view->OnUpdate(nullptr, CPlot3DDoc::hintTimeStep);
    struct TCase
    {
        TAviCompression::Kind kind;
        const char* codec;
        double minPsnr;
    };
    // Uncompressed frames must match the view almost exactly, while JPEG loses detail and only has
    // to reach 30 dB.
    const TCase cases[] = {{TAviCompression::Kind::FullFrames, "rawvideo", 99.0},
                           {TAviCompression::Kind::MotionJpeg, "mjpeg", 30.0}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.codec);
        // The path has no extension, yet the film is read from steps.avi below, so this also
        // covers the extension being added. Both codecs write to the same name, and the probed
        // codec shows that the second film replaced the first.
        m_choice.path = (m_folder / "steps").c_str();
        m_choice.compression.kind = c.kind;
        m_choice.compression.quality = 90;
        ASSERT_TRUE(m_view->RunCommand(kAviTimeStepsCommand));
        EXPECT_EQ(m_defaultName, DefaultAviFileName(m_doc.GetPathName()));
        // The step, the window and the settings' rate are as before.
        EXPECT_EQ(m_doc.GetCurrentTimeStep(), 1);
        EXPECT_FALSE(m_view->IsFrozen());
        const std::string film = m_folder / "steps.avi";
        const TAviProbe probe = ProbeAvi(film);
        ASSERT_TRUE(probe.ok);
        EXPECT_EQ(probe.codec, c.codec);
        EXPECT_EQ(probe.width, kWidth);
        EXPECT_EQ(probe.height, kHeight);
        EXPECT_EQ(probe.rate, "2/1");
        // Three steps and max(1, 2 x 2) + 1 closing frames.
        EXPECT_EQ(probe.frames, 3 + 5);
        const auto frames = DecodeAvi(film, kWidth, kHeight);
        ASSERT_EQ(frames.size(), 8u);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_GE(AviPsnr(ScenePart(frames[k], kWidth), expected[k]), c.minPsnr) << k;
            // Each picture must resemble its own step more than the next one, which catches steps
            // filmed in the wrong order. The modulo compares the last step with the first.
            EXPECT_GT(AviPsnr(frames[k], expected[k]), AviPsnr(frames[k], expected[(k + 1) % 3]));
        }
        // The closing frames are all alike and unlike the pictures.
        EXPECT_EQ(frames[3], frames[7]);
        EXPECT_LT(AviPsnr(frames[3], expected[2]), 15.0);
    }
}

TEST_F(CSceneFilmTest, SectionFilmMovesTheSectionAtTheSweepsRateAndPutsItBack)
{
    ASSERT_NO_FATAL_FAILURE(OpenFilm(ThreeStepModel()));
    CPlotSection* section = m_doc.GetCurrentSection();
    ASSERT_TRUE(section);
    m_doc.GetSectionPart().SetSectionPlane(0, 1.5, section);
    m_doc.GetSectionPart().ResetSectionSweep();
    // None of the four positions is 1.5, where the section stands, so finding it at 1.5 afterwards
    // proves that it was put back.
    for (double position : {0.5, 1.0, 2.0, 2.5})
        m_doc.GetSectionPart().AddSectionSweepPosition(position);
    // A quarter of a second per position makes 4 frames a second, and so 2 x 4 + 1 = 9 closing
    // frames after the 4 pictures.
    m_doc.GetSectionPart().SetSectionSweepDuration(0.25);
    // With the section current its variable's legend goes beside the picture.
    ASSERT_TRUE(m_view->GetCurrentSectionObject());
    m_doc.SetCurrentObject(m_view->GetCurrentSectionObject()->GetNode());
    ASSERT_TRUE(m_view->GetLegendVariable());
    m_choice.path = (m_folder / "sweep.avi").c_str();
    m_choice.compression.kind = TAviCompression::Kind::FullFrames;
    // A rate chosen in the dialog does not change a sweep's.
    m_choice.frameRate = 7;
    // Counted after the section and its sweep are set up, so only what the film itself adds would
    // change the number.
    const int undoSteps = m_doc.GetHistoryPart().GetUndoSteps().GetCount();
    ASSERT_TRUE(m_view->RunCommand(kAviSectionPositionsCommand));
    EXPECT_DOUBLE_EQ(m_doc.GetCurrentSection()->GetPosition(), 1.5);
    // The film's positions are no steps the user could undo.
    EXPECT_EQ(m_doc.GetHistoryPart().GetUndoSteps().GetCount(), undoSteps);
    const TAviProbe probe = ProbeAvi(m_folder / "sweep.avi");
    EXPECT_EQ(probe.rate, "4/1");
    // The legend strip widens the frame.
    EXPECT_EQ(probe.width, kWidth + CSVarDescriptor::kLegendWidth);
    EXPECT_EQ(probe.frames, 4 + 9);
    const auto frames = DecodeAvi(m_folder / "sweep.avi", probe.width, kHeight);
    ASSERT_EQ(frames.size(), 13u);
    // The section moves: the pictures differ from one another.
    for (int k = 1; k < 4; ++k)
        EXPECT_NE(frames[k - 1], frames[k]) << k;
}

TEST_F(CSceneFilmTest, FilmNotChosenOrOfAnotherTypeIsNotWritten)
{
    ASSERT_NO_FATAL_FAILURE(OpenFilm(ThreeStepModel()));
    const std::string old = m_folder / "kept.avi";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // any film command runs.
    std::ofstream(old) << "an older film";
    struct TCase
    {
        const char* path;
        std::size_t messages;
    };
    // An empty path means the chooser was cancelled, which is no error and shows nothing. A name
    // ending in .mp4 is refused with one message.
    const TCase cases[] = {{"", 0}, {"film.mp4", 1}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.path);
        m_host.ClearMessageBoxes();
        m_choice.path = c.path[0] ? CString((m_folder / c.path).c_str()) : CString();
        EXPECT_FALSE(m_view->RunCommand(kAviTimeStepsCommand));
        EXPECT_EQ(m_host.GetMessageBoxes().size(), c.messages);
        EXPECT_EQ(m_doc.GetCurrentTimeStep(), 0);
        EXPECT_FALSE(m_view->IsFrozen());
    }
    // The boxes are cleared at the start of each case, so what remains here is the message of the
    // last case, the refused file type.
    if (!m_host.GetMessageBoxes().empty())
    {
        EXPECT_NE(m_host.GetMessageBoxes()[0].text.Find("avi"), -1);
    }
    std::ifstream in(old);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "an older film");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "film.mp4"));
}

TEST_F(CSceneOutputTest, PrintedPageHoldsTheComposedPictureAtThePrintersResolution)
{
    ASSERT_NO_FATAL_FAILURE(Open(BlockModel()));
    Frame();
    const COLORREF block = Pixel(kWidth / 2, kHeight / 2);
    for (const int dpi : {300, 600})
    {
        SCOPED_TRACE(dpi);
        // An A6 page in points (small, for the software rasteriser's sake); the context counts
        // the printer's dots.
        const int pw = 298, ph = 420;
        // The page size in the printer's dots: at 300 dpi 298 x 420 points become 1241 x 1750
        // dots, cut to whole numbers.
        const TPrintPage page{pw * dpi / 72, ph * dpi / 72, dpi, dpi};
        const std::string pdf = m_folder / "page.pdf";
        cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), pw, ph);
        cairo_t* cr = cairo_create(surface);
        // A PDF surface measures in points, 72 to the inch. After this scaling one drawing unit is
        // one printer dot, as the page size handed to OnPrint expects.
        cairo_scale(cr, 72.0 / dpi, 72.0 / dpi);
        {
            // The inner block ends the CDC's life before the context is destroyed. The context is
            // detached first, since the test created it and destroys it itself.
            CDC dc;
            ASSERT_TRUE(dc.AttachContext(cr, CRect(0, 0, page.width, page.height)));
            m_view->GetPictures().OnPrint(dc, page);
            dc.DetachContext();
        }
        cairo_destroy(cr);
        // Finishing the surface completes the PDF file, which must happen before pdftoppm reads
        // it. The status is asked afterwards so that errors in writing are caught too.
        cairo_surface_finish(surface);
        ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
        const std::string ppm = m_folder / "page";
        // At 72 dpi one pixel is one point, so the picture must come out as pw x ph. The
        // -singlefile option keeps a page number out of the name, which makes it page.ppm.
        ASSERT_EQ(std::system(("pdftoppm -r 72 -singlefile " + pdf + " " + ppm).c_str()), 0);
        std::ifstream in(ppm + ".ppm", std::ios::binary);
        std::string magic;
        int w = 0, h = 0, maxValue = 0;
        in >> magic >> w >> h >> maxValue;
        // Skips the single whitespace character that ends the PPM header; without this the binary
        // pixels would be read one byte off.
        in.get();
        ASSERT_EQ(w, pw);
        ASSERT_EQ(h, ph);
        std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
        in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
        const auto at = [&](int x, int y)
        {
            const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
            return RGB(p[0], p[1], p[2]);
        };
        // The scene's rectangle in points: below the title band, left of the legend.
        const int f = static_cast<int>(0.05 * page.height) * 72 / dpi;
        // Each length is cut to whole dots first, as in the layout, and then converted to points.
        // At 300 dpi d is 35 dots or 8 points, so the scene ends at 420 - 6 x 8 = 372.
        const int d = static_cast<int>(0.02 * page.height) * 72 / dpi;
        const int right = (page.width - static_cast<int>(0.017 * page.height) -
                           CSVarDescriptor::GetScaledLegendWidth(page.height)) *
                          72 / dpi;
        const int bottom = ph - 6 * d;
        EXPECT_LE(ColourDistance(at(right / 2, (f + bottom) / 2), block), 0.002);
        // The frame's top side crosses the middle column at the band's foot.
        int dark = -1;
        // Cutting dots to points can move the line by a point or so, hence the search three rows
        // either way. The threshold of 100 instead of pure black allows for a thin line blended
        // with its surroundings at 72 dpi.
        for (int y = f - 3; y <= f + 3 && dark < 0; ++y)
            if (GetRValue(at(right / 2, y)) < 100)
                dark = y;
        EXPECT_NE(dark, -1);
    }
}
