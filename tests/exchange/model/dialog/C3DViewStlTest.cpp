// The import window's preview drawing into its own EGL surface: a click picks the body under
// the pointer (or nothing over empty space), a rubber band picks every body it covers, a
// hidden body is neither drawn nor picked, and the picture shows each body in its colour
// where it projects.
#include "exchange/model/dialog/C3DViewStl.h"
#include "exchange/model/dialog/CStlImportWnd.h"

#include "tests/document/DocCommandTestSupport.h"
#include "tests/exchange/model/StlTestBodies.h"
#include "tests/platform/TempFolder.h"

#include "platform/CStringTable.h"
#include "platform/window/CHeadlessHost.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace
{
using namespace stltest;

constexpr int kSize = 300;

class C3DViewStlTest : public CDocCommandTestBase
{
protected:
    void SetUp() override
    {
        SetCurrentStringTable("sorvik");
        m_host.Install();
        doc.InitNewDocument();
        // Three boxes in a row along x, each 10 mm, 10 mm apart.
        std::vector<CString> paths;
        for (int i = 0; i < 3; ++i)
        {
            const double x = 20.0 * i;
            const std::string path = m_folder / ("box" + std::to_string(i) + ".stl");
            WriteTextFile(path, AsciiStl(BoxTriangles({x, 0, 0}, {x + 10, 10, 10})));
            paths.emplace_back(path.c_str());
        }
        ASSERT_TRUE(m_window.CreateImportWnd(&doc, nullptr));
        ASSERT_NE(m_window.GetPreview(), nullptr);
        View().MoveWindow(0, 0, kSize, kSize);
        ASSERT_TRUE(View().HasContext());
        m_window.OnDropFiles(paths);
        ASSERT_EQ(m_window.GetBodies().size(), 4u);
        const std::array<std::uint32_t, 3> colours = {RGB(230, 20, 20), RGB(20, 230, 20),
                                                      RGB(20, 20, 230)};
        for (std::size_t i = 0; i < 3; ++i)
            Body(i).m_color = colours[i];
    }
    void TearDown() override
    {
        if (m_window.GetSafeHwnd())
            m_window.DestroyWindow();
        m_host.Uninstall();
    }

    C3DViewStl& View() { return *m_window.GetPreview(); }
    CStlObject& Body(std::size_t i) { return *m_window.GetBodies().at(i + 1); }

    /// Draws the picture and gives where the box centre of a body lands, in client pixels
    /// (y down) and GL window pixels (y up).
    CPoint CentreOf(CStlObject& body, CPoint* gl = nullptr)
    {
        EXPECT_TRUE(View().MakeCurrent());
        View().DrawScene();
        double x = 0, y = 0, z = 0;
        gluProject(0.5 * (body.m_min[0] + body.m_max[0]), 0.5 * (body.m_min[1] + body.m_max[1]),
                   0.5 * (body.m_min[2] + body.m_max[2]), View().GetFrameModelview(),
                   View().GetFrameProjection(), View().GetFrameViewport(), &x, &y, &z);
        const int* viewport = View().GetFrameViewport();
        if (gl)
            *gl = CPoint(static_cast<int>(x), static_cast<int>(y));
        return CPoint(static_cast<int>(x), viewport[3] - static_cast<int>(y));
    }

    CHeadlessHost m_host;
    TempFolder m_folder{"stl-preview"};
    CSorvikDoc doc;
    CStlImportWnd m_window;
};
} // namespace

TEST_F(C3DViewStlTest, ClickPicksTheBodyUnderThePointer)
{
    struct TCase
    {
        const char* where;
        CPoint point;
        CStlObject* expected;
    };
    const TCase cases[] = {
        {"first box", CentreOf(Body(0)), &Body(0)},
        {"last box", CentreOf(Body(2)), &Body(2)},
        {"corner", CPoint(3, 3), nullptr},
        {"between the boxes",
         CPoint((CentreOf(Body(0)).x + CentreOf(Body(1)).x) / 2, CentreOf(Body(0)).y - 60),
         nullptr},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(View().PickBody(c.point.x, c.point.y), c.expected);
    }

    // The click selects the body in the window; over empty space it clears the selection.
    View().SelectModeClick(CentreOf(Body(1)));
    EXPECT_TRUE(m_window.IsBodySelected(&Body(1)));
    View().SelectModeClick(CPoint(3, 3));
    EXPECT_FALSE(m_window.IsBodySelected(&Body(1)));

    // A hidden body is not picked.
    const CPoint first = CentreOf(Body(0));
    m_window.SetBodyShown(&Body(0), 0, true);
    EXPECT_EQ(View().PickBody(first.x, first.y), nullptr);
}

TEST_F(C3DViewStlTest, RubberBandPicksEveryBodyItCovers)
{
    const CPoint a = CentreOf(Body(0));
    const CPoint c = CentreOf(Body(2));
    const CRect band(std::min(a.x, c.x) - 5, std::min(a.y, c.y) - 5, std::max(a.x, c.x) + 5,
                     std::max(a.y, c.y) + 5);
    // Larger than one 40-pixel region, so the band is tiled.
    ASSERT_GT(band.Width(), C3DViewStl::kRectTile);
    std::vector<CStlObject*> picked;
    View().PickBodiesInRect(band, picked);
    EXPECT_EQ(picked.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NE(std::find(picked.begin(), picked.end(), &Body(i)), picked.end()) << i;

    m_window.SetBodyShown(&Body(1), 0, true);
    picked.clear();
    View().PickBodiesInRect(band, picked);
    EXPECT_EQ(picked.size(), 2u);
    EXPECT_EQ(std::find(picked.begin(), picked.end(), &Body(1)), picked.end());
}

TEST_F(C3DViewStlTest, PictureShowsEachBodyInItsColour)
{
    m_window.SetBodyShown(&Body(1), 0, true);
    for (std::size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        CPoint gl;
        (void)CentreOf(Body(i), &gl);
        glFinish();
        // A block of pixels around the centre (the faces' diagonals run through it).
        constexpr int kHalf = 4;
        std::vector<unsigned char> pixels((2 * kHalf + 1) * (2 * kHalf + 1) * 4);
        glReadPixels(gl.x - kHalf, gl.y - kHalf, 2 * kHalf + 1, 2 * kHalf + 1, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels.data());
        int dominant[3] = {0, 0, 0};
        int background = 0;
        for (std::size_t p = 0; p < pixels.size(); p += 4)
        {
            const int r = pixels[p], g = pixels[p + 1], b = pixels[p + 2];
            if (r > g + 30 && r > b + 30)
                ++dominant[0];
            else if (g > r + 30 && g > b + 30)
                ++dominant[1];
            else if (b > r + 30 && b > g + 30)
                ++dominant[2];
            else
                ++background;
        }
        const int count = static_cast<int>(pixels.size() / 4);
        if (i == 1)
        {
            // Hidden: nothing of its colour is drawn.
            EXPECT_EQ(dominant[1], 0);
            continue;
        }
        EXPECT_GT(dominant[i], count / 2)
            << dominant[0] << " " << dominant[1] << " " << dominant[2] << " " << background;
    }
}

// In select mode the arrow keys scroll the picture: the boxes move across the view, and back
// again for the opposite key.
TEST_F(C3DViewStlTest, ArrowKeysScrollTheViewInSelectMode)
{
    ASSERT_EQ(View().GetPreviewMode(), 0);
    const CPoint start = CentreOf(Body(1));
    View().SendMessage(WM_KEYDOWN, VK_RIGHT, 1);
    const CPoint right = CentreOf(Body(1));
    EXPECT_NE(right.x, start.x) << "the view did not scroll";
    EXPECT_EQ(right.y, start.y);
    View().SendMessage(WM_KEYDOWN, VK_LEFT, 1);
    // Back, to within the rounding of the scroll bars' steps.
    const CPoint back = CentreOf(Body(1));
    EXPECT_NEAR(back.x, start.x, 1) << "left undoes right";
    EXPECT_EQ(back.y, start.y);
    View().SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_NE(CentreOf(Body(1)).y, start.y);
}

// A closed body seen from outside is drawn without its far faces and the edges between them;
// the picture must be the one of the same box made open (a stray triangle inside it keeps it
// from being closed, and the box hides that triangle), pixel for pixel, from the first camera
// and again after the camera turned (what is hidden changes with it).
TEST_F(C3DViewStlTest, AClosedBodyLooksAsIfEverythingWereDrawn)
{
    std::vector<Tri> closed = BoxTriangles({0, 0, 0}, {10, 20, 30});
    std::vector<Tri> open = closed;
    open.push_back(Tri{Corner{4, 8, 12}, Corner{6, 8, 12}, Corner{5, 11, 14}});
    WriteTextFile(m_folder / "closed.stl", AsciiStl(closed, "closed"));
    WriteTextFile(m_folder / "open.stl", AsciiStl(open, "open"));
    const auto grab = [&]
    {
        EXPECT_TRUE(View().MakeCurrent());
        View().DrawScene();
        glFinish();
        std::vector<unsigned char> pixels(static_cast<std::size_t>(kSize * kSize * 4));
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    // By body, the pictures before and after the turn.
    std::vector<std::vector<std::vector<unsigned char>>> pictures;
    for (const char* name : {"closed.stl", "open.stl"})
    {
        SCOPED_TRACE(name);
        m_window.OnNewAssembly();
        m_window.OnDropFiles({CString((m_folder / name).c_str())});
        ASSERT_EQ(m_window.GetBodies().size(), 2u);
        View().SetExtents(std::array<double, 3>{5, 10, 15}.data(), 30);
        pictures.emplace_back();
        pictures.back().push_back(grab());
        for (int i = 0; i < 9; ++i)
            ASSERT_TRUE(View().RotateKey(VK_RIGHT));
        pictures.back().push_back(grab());
    }
    for (std::size_t turn = 0; turn < 2; ++turn)
    {
        SCOPED_TRACE(turn);
        const std::vector<unsigned char>& a = pictures[0][turn];
        const std::vector<unsigned char>& b = pictures[1][turn];
        std::size_t differing = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            differing += a[i] != b[i];
        EXPECT_EQ(differing, 0u);
        // And something was drawn.
        std::size_t background = 0;
        for (std::size_t i = 0; i < a.size(); i += 4)
            background += a[i] == a[0] && a[i + 1] == a[1] && a[i + 2] == a[2];
        EXPECT_LT(background, a.size() / 4 * 9 / 10);
    }
    EXPECT_NE(pictures[0][0], pictures[0][1]) << "the camera did not turn";
}
