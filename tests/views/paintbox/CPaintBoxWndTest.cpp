// The paint box window on the headless host with a real GL surface and a fake owner: a click
// reports the face under the pointer once, a drag turns the box and Escape puts it back, mode
// changes end a press, and a large box fits the viewing volume whole.
#include "views/paintbox/CPaintBoxWnd.h"

#include "views/paintbox/IPaintBoxListener.h"

#include "common/looks/IColorLookupTable.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr int kSide = 200;
constexpr COLORREF kBackground = RGB(0, 0, 255);

/// The owner's side: the faces it was told of.
class CFakeOwner : public IPaintBoxListener
{
public:
    void OnFacePicked(int face) override { faces.push_back(face); }
    HCURSOR GetCursor(bool rotating) override
    {
        (void)rotating;
        return nullptr;
    }
    std::vector<int> faces;
};

class CColors : public IColorLookupTable
{
public:
    COLORREF GetColor(int colorId) const override { return colorId == 0 ? kBackground : 0; }
};

class CPaintBoxWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Install();
        ASSERT_TRUE(m_dialog.CreateIndirect(CDialogTemplate()));
    }
    void TearDown() override
    {
        if (m_box.GetSafeHwnd())
            m_box.DestroyWindow();
        m_dialog.DestroyWindow();
        m_host.Uninstall();
    }
    void Make(const TBox3D& box)
    {
        m_box.SetBox(box, nullptr, &m_owner);
        ASSERT_TRUE(m_box.Create(CRect(0, 0, kSide, kSide), &m_dialog, 100));
        ASSERT_TRUE(m_box.HasGL());
    }
    void Move(int x, int y) { CHeadlessHost::MouseMove(m_box, CPoint(x, y)); }
    void MiddleDown(int x, int y)
    {
        m_box.SendMessage(WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(x, y));
    }
    void MiddleUp(int x, int y) { m_box.SendMessage(WM_MBUTTONUP, 0, MAKELPARAM(x, y)); }
    void Escape() { m_box.SendMessage(WM_KEYDOWN, VK_ESCAPE, 1); }

    CHeadlessHost m_host;
    CColors m_colors;
    TScopedRegistration<const IColorLookupTable> m_registration{m_colors};
    CDialog m_dialog;
    CFakeOwner m_owner;
    CPaintBoxWnd m_box;
};

TEST_F(CPaintBoxWndTest, ClickWithoutMovingReportsTheFaceUnderThePointerOnce)
{
    Make(TBox3D({0, 0, 0}, {1, 1, 1}));
    const double angle = m_box.GetRotationAngle();
    // Off the box: nothing lights up and a click reports nothing.
    Move(3, 3);
    EXPECT_FALSE(m_box.IsHovering());
    CHeadlessHost::MouseDown(m_box, CPoint(3, 3));
    CHeadlessHost::MouseUp(m_box, CPoint(3, 3));
    EXPECT_TRUE(m_owner.faces.empty());

    // The view looks down -z, slightly turned: the centre shows the +z face (5).
    Move(100, 100);
    ASSERT_TRUE(m_box.IsHovering());
    EXPECT_EQ(m_box.GetHoverFace(), 5);
    CHeadlessHost::MouseDown(m_box, CPoint(100, 100));
    Move(102, 98);
    CHeadlessHost::MouseUp(m_box, CPoint(102, 98));
    EXPECT_EQ(m_owner.faces, std::vector<int>{5});
    EXPECT_EQ(m_box.GetRotationAngle(), angle);
    // Moving further with the button held still does not turn the box in the pick mode.
    CHeadlessHost::MouseDown(m_box, CPoint(100, 100));
    Move(140, 100);
    CHeadlessHost::MouseUp(m_box, CPoint(140, 100));
    EXPECT_EQ(m_box.GetRotationAngle(), angle);
    EXPECT_EQ(m_owner.faces, (std::vector<int>{5, 5}));

    // Without apply to face the whole box is one pick.
    m_box.SetPaintMode(false, false);
    Move(101, 101);
    EXPECT_TRUE(m_box.IsHovering());
    EXPECT_EQ(m_box.GetHoverFace(), -1);
    CHeadlessHost::MouseDown(m_box, CPoint(101, 101));
    CHeadlessHost::MouseUp(m_box, CPoint(101, 101));
    EXPECT_EQ(m_owner.faces, (std::vector<int>{5, 5, -1}));

    // Leaving the window clears the highlight.
    m_box.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(m_box.IsHovering());
}

TEST_F(CPaintBoxWndTest, MiddleDragTurnsTheBoxAndEscapeRestoresIt)
{
    Make(TBox3D({0, 0, 0}, {1, 1, 1}));
    const double angle = m_box.GetRotationAngle();
    const TPoint3D axis = m_box.GetRotationAxis();

    MiddleDown(100, 100);
    Move(101, 102); // within the click slop: nothing turns yet
    EXPECT_FALSE(m_box.IsRotating());
    Move(160, 100);
    ASSERT_TRUE(m_box.IsRotating());
    EXPECT_NE(m_box.GetRotationAngle(), angle);
    Escape();
    EXPECT_FALSE(m_box.IsRotating());
    EXPECT_EQ(m_box.GetRotationAngle(), angle);
    EXPECT_EQ(m_box.GetRotationAxis(), axis);
    EXPECT_TRUE(m_owner.faces.empty()) << "a middle press picks nothing";

    // Released, the new orientation stays.
    MiddleDown(100, 100);
    Move(100, 160);
    MiddleUp(100, 160);
    EXPECT_FALSE(m_box.IsRotating());
    EXPECT_NE(m_box.GetRotationAngle(), angle);
    const double turned = m_box.GetRotationAngle();
    Escape();
    EXPECT_EQ(m_box.GetRotationAngle(), turned);
}

TEST_F(CPaintBoxWndTest, EnteringThePickModeRevertsARotationUnderWay)
{
    Make(TBox3D({0, 0, 0}, {1, 1, 1}));
    const double angle = m_box.GetRotationAngle();
    m_box.SetPaintMode(true, true);
    EXPECT_FALSE(m_box.IsHovering());
    CHeadlessHost::MouseDown(m_box, CPoint(100, 100));
    Move(150, 120);
    ASSERT_TRUE(m_box.IsRotating());
    m_box.SetPaintMode(false, true);
    EXPECT_FALSE(m_box.IsRotating());
    EXPECT_EQ(m_box.GetRotationAngle(), angle);
    EXPECT_TRUE(m_owner.faces.empty());
}

TEST_F(CPaintBoxWndTest, DepthOfTheViewFollowsTheBox)
{
    struct TCase
    {
        double side;
        double atLeast;
    };
    for (const TCase& c : {TCase{1.0, 3.0}, TCase{20.0, 10.0 * std::sqrt(3.0)}})
    {
        SCOPED_TRACE(c.side);
        CPaintBoxWnd box;
        box.SetBox(TBox3D({0, 0, 0}, {c.side, c.side, c.side}), nullptr, nullptr);
        ASSERT_TRUE(box.Create(CRect(0, 0, 50, 50), &m_dialog, 101));
        EXPECT_GE(box.GetDepthExtent(), c.atLeast);
        box.DestroyWindow();
    }
}

TEST_F(CPaintBoxWndTest, LargeBoxShowsAllItsCorners)
{
    const TBox3D box({-5, 0, 0}, {15, 20, 20});
    Make(box);
    m_box.Render();
    const std::vector<std::uint32_t> pixels = m_box.ReadPixels();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kSide * kSide));
    // Where each corner of the box lands in the window.
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const std::uint32_t background = 0xFFFF0000; // blue as R, G, B, A bytes
    // The edges are black lit by the specular light: dark, not quite black.
    int dark = 0;
    for (std::uint32_t p : pixels)
        dark += (p & 0xFF) < 100 && (p >> 8 & 0xFF) < 100 && (p >> 16 & 0xFF) < 100;
    // About 680 with the box whole; a box cut by the depth of the view keeps under 100.
    EXPECT_GT(dark, 2 * kSide) << "the edges are drawn";
    for (int k = 0; k < 8; ++k)
    {
        SCOPED_TRACE(k);
        const double x = k & 1 ? box.max.x : box.min.x;
        const double y = k & 2 ? box.max.y : box.min.y;
        const double z = k & 4 ? box.max.z : box.min.z;
        GLdouble wx = 0, wy = 0, wz = 0;
        ASSERT_TRUE(gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz));
        EXPECT_GT(wz, 0.0);
        EXPECT_LT(wz, 1.0);
        // Some pixel next to the corner belongs to the box, not the background.
        bool drawn = false;
        const int cx = static_cast<int>(std::lround(wx));
        const int cy = kSide - 1 - static_cast<int>(std::lround(wy));
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
            {
                const int px = std::clamp(cx + dx, 0, kSide - 1);
                const int py = std::clamp(cy + dy, 0, kSide - 1);
                drawn |= pixels[static_cast<size_t>(py) * kSide + px] != background;
            }
        EXPECT_TRUE(drawn);
    }
}
} // namespace
