// The selection frame: hit codes over tables of points for the styles a view uses (handles
// around or inside the frame, with an outline, masked handles, hits switched off), the cursor
// of each code, and what Draw paints, checked at a few pixels; one painted frame is also
// written to a PNG file for a look.
#include "ui/CSelectionFrame.h"

#include "platform/paint/CBitmap.h"
#include "platform/paint/CBrush.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CPen.h"

#include "tests/platform/paint/PaintTestCanvas.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int kOutside = CSelectionFrame::kDrawBand | CSelectionFrame::kHitBandOn;
constexpr int kBand = CSelectionFrame::kHitBand;
constexpr int kInside = CSelectionFrame::kHitInside;
constexpr int kNothing = CSelectionFrame::kHitNothing;

struct HitCase
{
    int x;
    int y;
    int code;
};

void ExpectHits(const CSelectionFrame& frame, std::initializer_list<HitCase> cases)
{
    for (const HitCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(frame.HitTest(c.x, c.y), c.code);
    }
}

TEST(CSelectionFrameTest, InitialSettingsAroundTheFrame)
{
    CSelectionFrame frame;
    EXPECT_EQ(frame.GetRect(), CRect(0, 0, 100, 100));
    EXPECT_EQ(frame.GetStyle(), 0x11);
    EXPECT_EQ(frame.GetBandRect(), CRect(-5, -5, 105, 105));
    EXPECT_EQ(frame.GetOuterLimit(), CRect(-6, -6, 106, 106));
    // Handles of 6 pixels around the frame; the middle ones at (0 + 100 - 6) / 2 = 47.
    ExpectHits(frame, {
                          {-6, -6, 0},
                          {-1, -1, 0},
                          {105, -6, 1},
                          {100, 100, 2},
                          {105, 105, 2},
                          {-6, 105, 3},
                          {47, -6, 4},
                          {52, -1, 4},
                          {105, 47, 5},
                          {50, 105, 6},
                          {-6, 52, 7},
                          // The band, 2 pixels outside the left edge away from the handles.
                          {-2, 20, kBand},
                          {-5, 20, kBand},
                          {104, 20, kBand},
                          {53, -1, kBand},
                          // Rectangles hold their left and top edges only.
                          {-6, 20, kNothing},
                          {105, 20, kNothing},
                          {0, 0, kNothing},
                          {106, -6, kNothing},
                          // The inside answers nothing until asked to.
                          {50, 50, kNothing},
                          {99, 99, kNothing},
                      });
    frame.EnableInsideHit(TRUE);
    EXPECT_EQ(frame.GetStyle(), 0x19);
    ExpectHits(frame, {{50, 50, kInside}, {0, 0, kInside}, {99, 99, kInside}, {-2, 20, kBand}});
    frame.EnableBorderHit(FALSE);
    ExpectHits(frame, {{-2, 20, kNothing}, {50, 50, kInside}, {-6, -6, 0}});
    frame.SetVisible(FALSE);
    ExpectHits(frame, {{-6, -6, kNothing}, {50, 50, kNothing}});
}

TEST(CSelectionFrameTest, HandleMaskLeavesOutTheMiddleHandles)
{
    CSelectionFrame frame;
    frame.SetHandleMask(0x0F);
    ExpectHits(frame, {{-6, -6, 0},
                       {105, -6, 1},
                       {100, 100, 2},
                       {-6, 105, 3},
                       {52, -2, kBand},
                       {47, -6, kNothing},
                       {105, 50, kNothing},
                       {-3, 50, kBand}});
}

TEST(CSelectionFrameTest, OutlineGrowsTheFrameByOne)
{
    CSelectionFrame frame;
    frame.SetStyle(kOutside | CSelectionFrame::kDrawOutline, 5, 6);
    EXPECT_EQ(frame.GetOutlineRect(), CRect(-1, -1, 101, 101));
    EXPECT_EQ(frame.GetBandRect(), CRect(-6, -6, 106, 106));
    EXPECT_EQ(frame.GetOuterLimit(), CRect(-7, -7, 107, 107));
    EXPECT_EQ(frame.GetHandleRect(0), CRect(-7, -7, -1, -1));
    EXPECT_EQ(frame.GetHandleRect(5), CRect(101, 47, 107, 53));
    ExpectHits(frame, {{-7, -7, 0}, {-6, 20, kBand}, {-1, 20, kBand}, {0, 20, kNothing}});

    // A band wider than the handles sets the outer limit.
    frame.SetStyle(kOutside, 9, 4);
    EXPECT_EQ(frame.GetOuterLimit(), CRect(-9, -9, 109, 109));
}

TEST(CSelectionFrameTest, HandlesInsideTheFrame)
{
    CSelectionFrame frame;
    frame.SetStyle(CSelectionFrame::kInside | kOutside, 5, 6);
    EXPECT_EQ(frame.GetOutlineRect(), CRect(0, 0, 100, 100));
    EXPECT_EQ(frame.GetOuterLimit(), CRect(0, 0, 100, 100));
    EXPECT_EQ(frame.GetBandRect(), CRect(0, 0, 100, 100));
    // Around the band shrunk by the handle size: 6..94.
    EXPECT_EQ(frame.GetHandleRect(0), CRect(0, 0, 6, 6));
    EXPECT_EQ(frame.GetHandleRect(2), CRect(94, 94, 100, 100));
    EXPECT_EQ(frame.GetHandleRect(4), CRect(47, 0, 53, 6));
    ExpectHits(frame, {{0, 0, 0},
                       {99, 99, 2},
                       {50, 2, 4},
                       {50, 50, kBand},
                       {2, 30, kBand},
                       {100, 50, kNothing},
                       {-1, 50, kNothing}});
    // Inside the frame only the band's code exists, and only while band hits are on.
    frame.EnableInsideHit(TRUE);
    frame.EnableBorderHit(FALSE);
    ExpectHits(frame, {{50, 50, kNothing}, {0, 0, 0}});

    frame.SetStyle(CSelectionFrame::kInside | CSelectionFrame::kDrawOutline | kOutside, 5, 6);
    EXPECT_EQ(frame.GetBandRect(), CRect(1, 1, 99, 99));
    EXPECT_EQ(frame.GetHandleRect(0), CRect(1, 1, 7, 7));
}

TEST(CSelectionFrameTest, SetRectMovesEverything)
{
    CSelectionFrame frame;
    frame.SetRect(CRect(10, 20, 31, 41));
    EXPECT_EQ(frame.GetBandRect(), CRect(5, 15, 36, 46));
    // (10 + 31 - 6) / 2 = 17 and (20 - 6 + 41) / 2 = 27, by integer division.
    EXPECT_EQ(frame.GetHandleRect(4), CRect(17, 14, 23, 20));
    EXPECT_EQ(frame.GetHandleRect(7), CRect(4, 27, 10, 33));
    // Negative coordinates divide toward zero.
    frame.SetRect(CRect(-31, -41, -10, -20));
    EXPECT_EQ(frame.GetHandleRect(4), CRect((-31 - 10 - 6) / 2, -47, (-31 - 10 - 6) / 2 + 6, -41));
    EXPECT_EQ(frame.GetHandleRect(4).left, -23);
}

TEST(CSelectionFrameTest, CursorPerHitCode)
{
    const CSelectionFrame frame;
    const int expected[] = {IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENS,
                            IDC_SIZEWE,   IDC_SIZENS,   IDC_SIZEWE,   IDC_SIZEALL,  IDC_SIZEALL};
    for (int code = 0; code <= kInside; ++code)
    {
        SCOPED_TRACE(code);
        ASSERT_NE(frame.GetCursor(code), nullptr);
        EXPECT_EQ(frame.GetCursor(code), LoadCursor(nullptr, expected[code]));
    }
    EXPECT_EQ(frame.GetCursor(kNothing), nullptr);
    EXPECT_EQ(frame.GetCursor(10), nullptr);
}

/// A frame painted into a picture over a grey background.
class CSelectionFramePaintTest : public ::testing::Test
{
protected:
    static constexpr COLORREF kGrey = RGB(128, 128, 128);
    static constexpr COLORREF kYellow = RGB(255, 255, 0);
    static constexpr COLORREF kBlack = RGB(0, 0, 0);
    static constexpr COLORREF kBlue = RGB(0, 0, 255);

    void SetUp() override
    {
        m_band.CreateSolidBrush(kYellow);
        m_handles.CreateSolidBrush(kBlack);
        m_outline.CreatePen(PS_SOLID, 1, kBlue);
        m_frame.SetBrushes(&m_band, &m_handles, &m_outline);
        m_frame.SetRect(CRect(30, 30, 130, 130));
    }
    COLORREF At(int x, int y) const { return m_canvas.At(x, y); }

    PaintTestCanvas m_canvas{200, 180, kGrey};
    CBrush m_band;
    CBrush m_handles;
    CPen m_outline;
    CSelectionFrame m_frame;
};

TEST_F(CSelectionFramePaintTest, BandAndHandles)
{
    CBrush* brushBefore = m_canvas.dc().GetCurrentBrush();
    CPen* penBefore = m_canvas.dc().GetCurrentPen();
    m_frame.Draw(&m_canvas.dc(), TRUE);
    EXPECT_EQ(m_canvas.dc().GetCurrentBrush(), brushBefore);
    EXPECT_EQ(m_canvas.dc().GetCurrentPen(), penBefore);
    // The band: 5 pixels, 25..29 on the left, 130..134 on the right; the inside untouched.
    // (Rows 77..82 hold the middle handles.)
    EXPECT_EQ(At(25, 60), kYellow);
    EXPECT_EQ(At(29, 60), kYellow);
    EXPECT_EQ(At(24, 60), kGrey);
    EXPECT_EQ(At(30, 60), kGrey);
    EXPECT_EQ(At(80, 80), kGrey);
    EXPECT_EQ(At(134, 60), kYellow);
    EXPECT_EQ(At(135, 60), kGrey);
    EXPECT_EQ(At(24, 80), kBlack);
    EXPECT_EQ(At(135, 80), kBlack);
    // Handles: top-left 24..29, top-middle from (30 + 130 - 6) / 2 = 77, bottom-right 130..135.
    EXPECT_EQ(At(24, 24), kBlack);
    EXPECT_EQ(At(29, 29), kBlack);
    EXPECT_EQ(At(77, 24), kBlack);
    EXPECT_EQ(At(82, 29), kBlack);
    EXPECT_EQ(At(83, 27), kYellow);
    EXPECT_EQ(At(135, 135), kBlack);
    EXPECT_EQ(At(136, 136), kGrey);
}

TEST_F(CSelectionFramePaintTest, WithoutHandlesOrWithSomeMasked)
{
    m_frame.Draw(&m_canvas.dc(), FALSE);
    EXPECT_EQ(At(24, 24), kGrey);
    EXPECT_EQ(At(25, 25), kYellow);
    m_frame.SetHandleMask(0x0F);
    m_frame.Draw(&m_canvas.dc(), TRUE);
    EXPECT_EQ(At(24, 24), kBlack);
    EXPECT_EQ(At(77, 24), kGrey) << "the top-middle handle is masked";
    EXPECT_EQ(At(78, 27), kYellow);
}

TEST_F(CSelectionFramePaintTest, InvisibleFramePaintsNothing)
{
    m_frame.SetVisible(FALSE);
    m_frame.Draw(&m_canvas.dc(), TRUE);
    EXPECT_EQ(At(24, 24), kGrey);
    EXPECT_EQ(At(27, 80), kGrey);
}

TEST_F(CSelectionFramePaintTest, OutlineWithoutFill)
{
    m_frame.SetStyle(kOutside | CSelectionFrame::kDrawOutline, 5, 6);
    m_frame.Draw(&m_canvas.dc(), FALSE);
    // The outline 29..130 in the pen's colour, the band outside it, the inside untouched.
    EXPECT_EQ(At(29, 80), kBlue);
    EXPECT_EQ(At(130, 80), kBlue);
    EXPECT_EQ(At(80, 29), kBlue);
    EXPECT_EQ(At(28, 80), kYellow);
    EXPECT_EQ(At(30, 80), kGrey);
    EXPECT_EQ(At(80, 80), kGrey);
}

TEST_F(CSelectionFramePaintTest, NarrowFrameWithHandlesInsideIsFilled)
{
    struct Case
    {
        int width;
        bool filled;
    };
    for (const Case c : {Case{10, true}, Case{6, true}, Case{11, false}})
    {
        SCOPED_TRACE(c.width);
        m_canvas.dc().FillSolidRect(CRect(0, 0, 200, 180), kGrey);
        m_frame.SetStyle(CSelectionFrame::kInside | kOutside, 5, 6);
        m_frame.SetRect(CRect(30, 30, 30 + c.width, 130));
        m_frame.Draw(&m_canvas.dc(), FALSE);
        EXPECT_EQ(At(30 + c.width / 2, 80), c.filled ? kYellow : kGrey);
        EXPECT_EQ(At(30, 80), kYellow);
        EXPECT_EQ(At(30 + c.width, 80), kGrey);
    }
    // A frame lower than twice the band is filled too.
    m_canvas.dc().FillSolidRect(CRect(0, 0, 200, 180), kGrey);
    m_frame.SetRect(CRect(30, 30, 130, 39));
    m_frame.Draw(&m_canvas.dc(), FALSE);
    EXPECT_EQ(At(80, 34), kYellow);
}

TEST_F(CSelectionFramePaintTest, WritesAPictureToLookAt)
{
    // An object under the frame, then the frame with its outline and handles.
    m_canvas.dc().FillSolidRect(CRect(30, 30, 130, 130), RGB(200, 220, 255));
    m_frame.SetStyle(kOutside | CSelectionFrame::kDrawOutline, 5, 6);
    m_frame.Draw(&m_canvas.dc(), TRUE);
    CBitmap& picture = m_canvas.bitmap();
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(picture.GetBits()), CAIRO_FORMAT_RGB24, picture.GetWidth(),
        picture.GetHeight(), picture.GetStride());
    const std::string path = ::testing::TempDir() + "CSelectionFrame.png";
    EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS) << path;
    cairo_surface_destroy(surface);
}
} // namespace
