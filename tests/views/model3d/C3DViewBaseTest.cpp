// The 3-D view base on the headless host, drawing into its own EGL surface: the home rotation,
// the zoom factors of drags, keys and the wheel, where a rotation turns about, what cancelling
// a drag restores, the mode rows, the gadget viewports' physical size and the window mapping.
#include "views/model3d/C3DViewBase.h"
#include "views/model3d/CWindowToViewport.h"

#include "views/base/IProjViewHost.h"
#include "views/base/TViewModeRow.h"

#include "document/CViewModeState.h"

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CHeadlessHost.h"

#include "tests/document/DocCommandTestSupport.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace
{
// SetUp registers an empty dialog under this id and then creates the parent window from it, so
// both steps must use the same number.
constexpr UINT kParentTemplate = 64431;
// Client width and height of the square test view. The literal 150s in the drags below are its
// middle, so changing this size means changing them too.
constexpr int kSize = 300;

// The main viewport and a 17 mm gadget in each corner.
constexpr C3DViewBase::TLayoutEntry kLayout[] = {
    {0, 0, 0, 0, 0, 0}, {2, 1, 0, 0, 17, 17}, {2, 2, 0, 0, 17, 17},
    {2, 3, 0, 0, 17, 17}, {2, 4, 0, 0, 17, 17},
};

// Gives the base a layout and nothing else, so what the tests see is the base's own behaviour.
class CTestView : public C3DViewBase
{
public:
    // The count is passed apart from the table: 5 has to match the number of entries in kLayout.
    explicit CTestView(bool preview = false) : C3DViewBase(5, kLayout, preview) {}
};

// Packs client coordinates as a mouse message carries them. Masking to 16 bits keeps a negative
// coordinate inside its own half: -1 becomes 0xFFFF and does not spill into the other one.
LPARAM At(int x, int y)
{
    return MAKELPARAM(static_cast<unsigned>(x) & 0xFFFF, static_cast<unsigned>(y) & 0xFFFF);
}

bool SameMatrix(const double* a, const double* b, double tolerance = 1e-12)
{
    for (int i = 0; i < 16; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

/// The camera state a cancelled drag must give back.
struct TCamera
{
    double rotation[16];
    double zoom[16];
    double fullBox[4];
    double zoomBox[4];
    int zoomFlag;

    // Copies the numbers instead of keeping the view's pointers, so the snapshot stays as it was
    // while later drags move the camera.
    explicit TCamera(const C3DViewBase& view)
    {
        std::memcpy(rotation, view.GetRotationMatrix(), sizeof(rotation));
        std::memcpy(zoom, view.GetZoomMatrix(), sizeof(zoom));
        std::memcpy(fullBox, view.GetWindowBox(0), sizeof(fullBox));
        std::memcpy(zoomBox, view.GetWindowBox(1), sizeof(zoomBox));
        // The zoom factor is deliberately absent from the snapshot: a cancelled zoom drag keeps
        // its last factor, and the cancel test compares that separately.
        zoomFlag = view.GetZoomMatrixFlag();
    }
    // The matrices may differ by 1e-12 per element, but the boxes are compared byte for byte, so a
    // box recomputed with other rounding counts as a different camera.
    bool operator==(const TCamera& other) const
    {
        return SameMatrix(rotation, other.rotation) && SameMatrix(zoom, other.zoom) &&
               std::memcmp(fullBox, other.fullBox, sizeof(fullBox)) == 0 &&
               std::memcmp(zoomBox, other.zoomBox, sizeof(zoomBox)) == 0 &&
               zoomFlag == other.zoomFlag;
    }
};
} // namespace

// Runs each test on a child view of kSize by kSize pixels in an empty parent dialog. The host is
// installed before any window exists and is taken out only after the last one is gone.
class C3DViewBaseTest : public CDocCommandTestBase
{
protected:
    void SetUp() override
    {
        // The template has to be registered before Create looks its id up.
        CDialogTemplate::Register(CDialogTemplate::Parse(
            R"({"id": )" + std::to_string(kParentTemplate) + R"(, "controls": []})",
            "view-parent"));
        m_host.Install();
        ASSERT_TRUE(m_parent.Create(kParentTemplate));
        m_view = MakeView(false);
    }
    // Takes things down in the reverse of SetUp: the child view goes first, while its parent
    // window and the host are still there.
    void TearDown() override
    {
        m_view.reset();
        m_parent.DestroyWindow();
        m_host.Uninstall();
    }
    // Builds a view ready for use. A preview gets no document. The closing ResetCamera matters
    // because a newly constructed view holds the identity rotation, not the home rotation the
    // tests start from.
    std::unique_ptr<CTestView> MakeView(bool preview)
    {
        auto view = std::make_unique<CTestView>(preview);
        EXPECT_TRUE(view->CreateView(m_parent, 1000, preview ? nullptr : &w.doc));
        view->MoveWindow(0, 0, kSize, kSize);
        // Checked here because the tests issue GL calls directly, which need a context.
        EXPECT_TRUE(view->HasContext());
        view->ResetCamera();
        return view;
    }
    CTestView& View() { return *m_view; }
    // Sets the keys the host reports as held. This is separate from the flags passed to a drag:
    // the Ctrl rotation below passes MK_LBUTTON alone and gets its Ctrl from here.
    void Keys(UINT flags) { m_host.SetMouseKeyFlags(flags); }

    CHeadlessHost m_host;
    TDocWithObjects w;
    CDialog m_parent;
    std::unique_ptr<CTestView> m_view;
};

// Uses GL itself as the reference. Each glRotated multiplies on the right, so the product is
// Ry(-15) * Rx(15) * Rz(-5), and a model point meets the z turn first. Swapping two calls gives
// another matrix.
TEST_F(C3DViewBaseTest, HomeRotationIsTheThreeTurnsAppliedOnTheRight)
{
    ASSERT_TRUE(View().MakeCurrent());
    glMatrixMode(GL_MODELVIEW);
    // The pushed copy keeps the view's own modelview matrix intact while the expected one is built
    // in its place.
    glPushMatrix();
    glLoadIdentity();
    glRotated(-15, 0, 1, 0);
    glRotated(15, 1, 0, 0);
    glRotated(-5, 0, 0, 1);
    double expected[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, expected);
    glPopMatrix();
    EXPECT_TRUE(SameMatrix(C3DViewBase::GetHomeRotation(), expected, 1e-6));
    EXPECT_TRUE(SameMatrix(View().GetRotationMatrix(), expected, 1e-6)) << "after a reset";

    // A fresh view looks straight down -z until the camera is reset.
    CTestView fresh;
    // This view never gets a window, so the values checked below come from its constructor alone.
    double identity[16] = {};
    identity[0] = identity[5] = identity[10] = identity[15] = 1;
    EXPECT_TRUE(SameMatrix(fresh.GetRotationMatrix(), identity));
    EXPECT_EQ(fresh.GetModelSize(), 2.0);
    EXPECT_EQ(fresh.GetZoomScale(), 1.0);
}

TEST_F(C3DViewBaseTest, ZoomDragMovesScaleTheZoomFactorFromTheLastPoint)
{
    struct TCase
    {
        // Client y of three successive moves after a press at y = 150. For 154, 158, 154 the steps
        // are +4, +4 and -4 pixels, giving 1.1 * 1.1 * 0.9 = 1.089: coming back to an earlier
        // point does not bring back its factor.
        int moves[3];
        // Expected factor after all three moves. Repeating a point multiplies by 1. A jump to y =
        // 50 would give 1 - 2.5 = -1.5, but the step is held at 0.1, so the factor stays positive.
        double factor;
    };
    // Each move multiplies by 1 + 0.025 per pixel down since the previous one.
    const TCase cases[] = {
        {{154, 154, 154}, 1.1},
        {{146, 146, 146}, 0.9},
        {{154, 158, 154}, 1.1 * 1.1 * 0.9},
        {{150, 150, 150}, 1.0},
        {{50, 50, 50}, 0.1},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.moves[0] << " " << c.moves[1] << " " << c.moves[2]);
        View().ResetCamera();
        // The press supplies the point the first move is measured from.
        ASSERT_TRUE(View().ZoomBeginDrag(MK_LBUTTON, CPoint(150, 150)));
        for (const int y : c.moves)
            View().ZoomDrag(MK_LBUTTON, CPoint(150, y));
        EXPECT_NEAR(View().GetZoomScale(), c.factor, 1e-12);
        const double* box = View().GetWindowBox(1);
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(std::isfinite(box[k]));
        // Even the strongest step in must leave a box of positive width, neither collapsed nor
        // mirrored.
        EXPECT_GT(box[2] - box[0], 0.0);
    }
    // Zooming out widens the zoom box about the client centre.
    View().ResetCamera();
    ASSERT_TRUE(View().ZoomBeginDrag(MK_LBUTTON, CPoint(150, 150)));
    // 40 pixels down is a single step of 1 + 0.025 * 40 = 2.
    View().ZoomDrag(MK_LBUTTON, CPoint(150, 190));
    const double* box = View().GetWindowBox(1);
    EXPECT_NEAR(box[0], -box[2], 1e-2);
    EXPECT_GT(box[2], 1.5);
    EXPECT_EQ(View().GetZoomMatrixFlag(), 1);
    EXPECT_NEAR(View().GetPageX(), 1.0, 1e-12) << "the page takes the factor before the step";
}

// Covers the two other ways to zoom. Keys take their step from the modifier the host reports, and
// the wheel zooms in whole notches of 120.
TEST_F(C3DViewBaseTest, ZoomKeysAndTheWheel)
{
    struct TKeyCase
    {
        UINT key;
        UINT held;
        // Handled and zooming are separate: plain Up and Down are taken by the view yet leave the
        // factor at 1, while Left and Page Up are refused.
        bool handled;
        // Ctrl steps by 0.125 and Shift by 0.03, with Up shrinking the factor and Down growing it.
        double factor;
    };
    const TKeyCase keys[] = {
        {VK_UP, MK_CONTROL, true, 0.875},   {VK_DOWN, MK_CONTROL, true, 1.125},
        {VK_UP, MK_SHIFT, true, 0.97},      {VK_DOWN, MK_SHIFT, true, 1.03},
        {VK_UP, 0, true, 1.0},              {VK_DOWN, 0, true, 1.0},
        {VK_LEFT, MK_CONTROL, false, 1.0},  {VK_PRIOR, 0, false, 1.0},
    };
    for (const TKeyCase& c : keys)
    {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " held " << c.held);
        View().ResetCamera();
        const TCamera before(View());
        Keys(c.held);
        EXPECT_EQ(View().ZoomKey(c.key), c.handled);
        EXPECT_NEAR(View().GetZoomScale(), c.factor, 1e-12);
        // Both kinds of row land here, the refused keys and the handled ones without a step. For
        // either, the box must still show the same region.
        if (c.factor == 1.0)
        {
            const double* box = View().GetWindowBox(1);
            EXPECT_NEAR(box[0], before.zoomBox[0], 1e-9) << "the view does not change";
            EXPECT_NEAR(box[2], before.zoomBox[2], 1e-9);
        }
    }
    // The held keys belong to the host and outlast the loop, so they are released before the wheel
    // cases.
    Keys(0);

    struct TWheelCase
    {
        short delta;
        int reverse;
        // One factor per notch, multiplied: 240 is two notches, 0.75 * 0.75 = 0.5625. Less than a
        // notch, such as 60 or -119, does nothing. Reversing swaps which direction gets 0.75 and
        // which 1.25.
        double factor;
    };
    const TWheelCase wheel[] = {
        {120, 0, 0.75},  {-120, 0, 1.25}, {240, 0, 0.5625}, {-360, 0, 1.25 * 1.25 * 1.25},
        {60, 0, 1.0},    {-119, 0, 1.0},  {120, 1, 1.25},   {-120, 1, 0.75},
    };
    for (const TWheelCase& c : wheel)
    {
        SCOPED_TRACE(testing::Message() << "delta " << c.delta << " reverse " << c.reverse);
        View().ResetCamera();
        View().SetReverseWheel(c.reverse);
        CPoint screen(100, 120);
        // The wheel handler takes screen coordinates, unlike the drag methods, which take client
        // ones.
        View().ClientToScreen(&screen);
        EXPECT_TRUE(View().OnMouseWheel(0, c.delta, screen));
        EXPECT_NEAR(View().GetZoomScale(), c.factor, 1e-12);
    }
    View().SetReverseWheel(0);
    View().ResetCamera();
    // x = 305 lies past the 300 pixel client area. The view must refuse the wheel there and keep
    // its factor.
    CPoint outside(kSize + 5, 10);
    View().ClientToScreen(&outside);
    EXPECT_FALSE(View().OnMouseWheel(0, 120, outside));
    EXPECT_EQ(View().GetZoomScale(), 1.0);
}

// A view takes the application's reverse-wheel preference when it is built.
TEST_F(C3DViewBaseTest, NewViewsTakeTheReverseWheelPreference)
{
    // Has to run before the registration below, while no host is there to ask.
    EXPECT_EQ(CTestView().GetReverseWheel(), 0) << "without an application";
    struct CReversingHost : IProjViewHost
    {
        int GetProfileViewOption() const override { return 1; }
    } host;
    // Declared after the host it refers to, so it is destroyed first and never outlives it.
    const TScopedRegistration<IProjViewHost> registration(host);
    EXPECT_EQ(CTestView().GetReverseWheel(), 1);
}

// Walks through the choices of rotation centre from the most specific to the fallback. Every press
// follows a freshly drawn frame, because the result depends on what that frame left under the
// point.
TEST_F(C3DViewBaseTest, RotationCentreByZoomAndWhatLiesUnderThePress)
{
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Draws one frame of the view with `scene` in it.
    auto frame = [&](const std::function<void()>& scene) {
        ASSERT_TRUE(View().MakeCurrent());
        View().SetupProjection();
        View().BeginFrame();
        scene();
        View().DrawRotationCentre();
        // Completes the drawing before the press examines the frame.
        glFinish();
    };
    // A square across the whole cube at z = 0.5, facing the eye.
    auto wall = [] {
        // With culling off the square shows whichever way its corners wind.
        glDisable(GL_CULL_FACE);
        glBegin(GL_QUADS);
        glVertex3d(-1, -1, 0.5);
        glVertex3d(1, -1, 0.5);
        glVertex3d(1, 1, 0.5);
        glVertex3d(-1, 1, 0.5);
        glEnd();
    };
    // Replaces the home rotation, so the eye looks along -z and the square's z = 0.5 can be
    // compared directly in model coordinates.
    View().SetRotationMatrix(identity);

    // Zoomed out: always the look-at centre, whatever lies under the point.
    frame(wall);
    // After the reset the factor is 1. The point is off centre and has the square under it, so an
    // exact 0 in x and z shows that neither the position nor the square was used.
    ASSERT_TRUE(View().RotateBeginDrag(MK_LBUTTON, CPoint(120, 140)));
    EXPECT_EQ(View().GetRotationCentre()[0], 0.0);
    EXPECT_EQ(View().GetRotationCentre()[2], 0.0);
    EXPECT_TRUE(View().IsCentreMarkerShown());
    View().RotateEndDrag(1);
    EXPECT_FALSE(View().IsCentreMarkerShown());

    // A factor of 0.5 shows half as much of the model. From here on the press position decides the
    // centre.
    View().SetZoomScale(0.5);
    // 1. The model point under the press.
    frame(wall);
    ASSERT_TRUE(View().RotateBeginDrag(MK_LBUTTON, CPoint(120, 140)));
    EXPECT_NEAR(View().GetRotationCentre()[2], 0.5, 2e-3);
    // The press at (120, 140) is 30 pixels left of and 10 pixels above the middle (150, 150).
    // Client y grows downwards, so the model y comes out positive.
    EXPECT_LT(View().GetRotationCentre()[0], 0.0) << "left of the centre";
    EXPECT_GT(View().GetRotationCentre()[1], 0.0) << "above the centre";
    View().RotateEndDrag(1);

    // 2. Nothing drawn there: the middle of the ray's passage through the cube.
    frame([] {});
    ASSERT_TRUE(View().RotateBeginDrag(MK_LBUTTON, CPoint(120, 140)));
    // With this camera the ray enters the cube at z = 1 and leaves it at z = -1, so its middle has
    // z = 0, while x stays left of the centre.
    EXPECT_NEAR(View().GetRotationCentre()[2], 0.0, 1e-6);
    EXPECT_LT(View().GetRotationCentre()[0], -0.01);
    EXPECT_GT(View().GetRotationCentre()[0], -1.0);
    View().RotateEndDrag(1);

    // 3. A ray that misses the cube: the look-at centre.
    frame([] {});
    ASSERT_TRUE(View().RotateBeginDrag(MK_LBUTTON, CPoint(1, 1)));
    EXPECT_EQ(View().GetRotationCentre()[0], 0.0);
    EXPECT_EQ(View().GetRotationCentre()[1], 0.0);
    EXPECT_EQ(View().GetRotationCentre()[2], 0.0);
    View().RotateEndDrag(1);
}

// Checks a tumble at half a revolution and back, then the turn about the view axis. Both must be
// measured from the press.
TEST_F(C3DViewBaseTest, TumbleAndViewAxisRotationTurnFromThePress)
{
    const TCamera home(View());
    // A drag of 300 pixels to the right is half a revolution about the screen's vertical.
    ASSERT_TRUE(View().RotateBeginDrag(MK_LBUTTON, CPoint(0, 150)));
    EXPECT_EQ(View().GetRotationKind(), 0);
    View().RotateDrag(MK_LBUTTON, CPoint(150, 150));
    View().RotateDrag(MK_LBUTTON, CPoint(300, 150));
    const double* r = View().GetRotationMatrix();
    const double* h = C3DViewBase::GetHomeRotation();
    // A half turn about the eye's y axis negates the eye x and z rows.
    for (int column = 0; column < 3; ++column)
    {
        // The matrices are stored by columns, so column * 4 + row picks an element, and rows 0 and
        // 2 are the eye's x and z.
        EXPECT_NEAR(r[column * 4 + 0], -h[column * 4 + 0], 1e-6);
        EXPECT_NEAR(r[column * 4 + 1], h[column * 4 + 1], 1e-6);
        EXPECT_NEAR(r[column * 4 + 2], -h[column * 4 + 2], 1e-6);
    }
    // Back at the press: the camera of the press.
    View().RotateDrag(MK_LBUTTON, CPoint(0, 150));
    // The comparison allows 1e-12, so rounding errors gathered over the earlier moves would fail
    // here.
    EXPECT_TRUE(TCamera(View()) == home);
    View().RotateEndDrag(1);

    // Ctrl with the left button turns about the view axis; started at the client centre it
    // does not turn at all.
    Keys(MK_CONTROL);
    // Ctrl is held for the press only. The kind of rotation is fixed at that moment and stays 1
    // after the key is released.
    ASSERT_TRUE(View().RotateBeginDrag(MK_LBUTTON, CPoint(150, 150)));
    Keys(0);
    EXPECT_EQ(View().GetRotationKind(), 1);
    // A press exactly on the centre has no direction to measure an angle from, so even this long
    // move must leave the camera alone.
    View().RotateDrag(MK_LBUTTON, CPoint(250, 40));
    EXPECT_TRUE(TCamera(View()) == home);
    View().RotateEndDrag(1);
}

TEST_F(C3DViewBaseTest, CancelledDragsRestoreTheCameraOfThePress)
{
    // Through the views' own input: a rotate drag in the pan/rotate mode, Escape.
    w.doc.GetViewModeState().SetMode(CViewModeState::kPanRotate);
    // The document's mode is set first, then the view selects the matching row. The mouse messages
    // below depend on that row.
    View().SelectModeRow();
    const TCamera home(View());
    View().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(100, 100));
    View().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(160, 130));
    View().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(200, 170));
    ASSERT_TRUE(View().IsDragging());
    // Makes sure the drag changed something. Otherwise the restore check after Escape would pass
    // without proving anything.
    EXPECT_FALSE(TCamera(View()) == home);
    View().SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_FALSE(View().IsDragging());
    EXPECT_TRUE(TCamera(View()) == home);
    EXPECT_FALSE(View().IsCentreMarkerShown());
    // The button is still down when Escape cancels, so its release arrives with no drag in
    // progress and has to be harmless to the next press.
    View().SendMessage(WM_LBUTTONUP, 0, At(200, 170));

    // A zoom drag: the boxes, matrix and flag come back; the factor keeps its last step.
    w.doc.GetViewModeState().SetMode(CViewModeState::kZoom);
    View().SelectModeRow();
    View().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(100, 100));
    View().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(100, 108));
    View().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(100, 112));
    ASSERT_TRUE(View().IsDragging());
    // Taken before Escape and compared exactly afterwards. The moves of 8 and then 4 pixels give
    // 1.2 * 1.1 = 1.32.
    const double factor = View().GetZoomScale();
    EXPECT_NEAR(factor, 1.2 * 1.1, 1e-12);
    View().SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(TCamera(View()) == home);
    EXPECT_EQ(View().GetZoomScale(), factor);
    View().SendMessage(WM_LBUTTONUP, 0, At(100, 112));

    // A committed zoom drag keeps its camera and leaves it in the view's history.
    const bool couldUndo = View().CanUndoView();
    View().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(100, 100));
    View().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(100, 108));
    View().SendMessage(WM_LBUTTONUP, 0, At(100, 108));
    EXPECT_FALSE(TCamera(View()) == home);
    EXPECT_TRUE(View().CanUndoView() || !couldUndo);
}

TEST_F(C3DViewBaseTest, RotateKeysTurnByTheirStepsAndOthersAreNotTheirs)
{
    // The modifier sets the size of the step: 5 degrees with no key, 25 with Ctrl, 1 with Shift.
    struct TCase
    {
        UINT key;
        UINT held;
        double degrees; ///< about the axis below; 0 when not handled
        int axis;
    };
    const TCase cases[] = {
        {VK_PRIOR, 0, -5, 2},   {VK_NEXT, 0, 5, 2},     {VK_LEFT, MK_CONTROL, -25, 1},
        {VK_RIGHT, MK_SHIFT, 1, 1}, {VK_UP, 0, -5, 0},  {VK_DOWN, MK_CONTROL, 25, 0},
        {VK_HOME, 0, 0, 0},     {VK_END, 0, 0, 0},
    };
    ASSERT_TRUE(View().MakeCurrent());
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        View().ResetCamera();
        Keys(c.held);
        // Home and End have 0 degrees and must be refused, leaving the home rotation unchanged.
        EXPECT_EQ(View().RotateKey(c.key), c.degrees != 0);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        // The comparisons turn the axis number into a unit vector, so axis 1 gives (0, 1, 0). The
        // turn is loaded before the home rotation is multiplied in, hence it acts about the
        // screen's axes and not the model's.
        glRotated(c.degrees, c.axis == 0, c.axis == 1, c.axis == 2);
        glMultMatrixd(C3DViewBase::GetHomeRotation());
        double expected[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, expected);
        glPopMatrix();
        EXPECT_TRUE(SameMatrix(View().GetRotationMatrix(), expected, 1e-5));
    }
    Keys(0);
}

// Lays the same view out for two pixel densities: the corner gadgets must keep their size in
// millimetres while the main viewport fills the device.
TEST_F(C3DViewBaseTest, GadgetViewportsKeepTheirMillimetres)
{
    for (const int dpi : {96, 300})
    {
        SCOPED_TRACE(testing::Message() << dpi << " dpi");
        TGLDeviceMetrics metrics;
        metrics.width = dpi == 96 ? 300 : 1200;
        metrics.height = dpi == 96 ? 200 : 900;
        // At 96 dpi a pixel is about 0.265 mm and 17 mm take 64.25 pixels; at 300 dpi they take
        // about 200.8. Neither is whole, hence the tolerance below.
        metrics.SetPixelSize(25.4 / dpi, 25.4 / dpi);
        View().LayoutViewports(metrics);
        int main[4];
        View().GetViewportRect(0, main);
        EXPECT_EQ(main[2], metrics.width);
        EXPECT_EQ(main[3], metrics.height);
        for (int corner = 1; corner <= 4; ++corner)
        {
            SCOPED_TRACE(corner);
            int rect[4];
            View().GetViewportRect(corner, rect);
            const double mm = 25.4 / dpi;
            // Whole pixels: the rectangle's ends may each take one pixel more.
            EXPECT_NEAR(rect[2] * mm, 17.0, 2 * mm + 1e-9);
            EXPECT_NEAR(rect[3] * mm, 17.0, 2 * mm + 1e-9);
            // Corners 3 and 4 are on the right, 2 and 4 at the top. Viewport y counts from the
            // bottom, so a lower corner has rect[1] near 0.
            const bool right = corner >= 3;
            const bool top = corner == 2 || corner == 4;
            EXPECT_LE(std::abs(right ? metrics.width - (rect[0] + rect[2]) : rect[0]), 1);
            EXPECT_LE(std::abs(top ? metrics.height - (rect[1] + rect[3]) : rect[1]), 1);
        }
    }
    // Filled with ones so that the zeros prove the call wrote them. Index 9 is beyond the five
    // layout entries.
    int none[4] = {1, 1, 1, 1};
    View().GetViewportRect(9, none);
    EXPECT_EQ(none[0] | none[1] | none[2] | none[3], 0);
}

TEST_F(C3DViewBaseTest, ResizingKeepsTheZoomedRegionForTheNewAspect)
{
    View().ResetCamera();
    // The rectangle's middle is (150, 125), off the client's centre in y, so a resize that
    // recentred the view would be noticed.
    View().ZoomToRect(CRect(100, 100, 200, 150), CRect(0, 0, kSize, kSize));
    const double* box = View().GetWindowBox(1);
    // Computed before the resize and kept as plain numbers, since the box is read again
    // afterwards.
    const double centreX = (box[0] + box[2]) / 2;
    const double centreY = (box[1] + box[3]) / 2;
    View().MoveWindow(0, 0, 2 * kSize, kSize);
    const double* after = View().GetWindowBox(1);
    EXPECT_NEAR((after[0] + after[2]) / 2, centreX, 1e-2);
    EXPECT_NEAR((after[1] + after[3]) / 2, centreY, 1e-2);
    const double* zoom = View().GetZoomMatrix();
    EXPECT_NEAR(zoom[5] / zoom[0], 2.0, 1e-9) << "x scale v, y scale v times the aspect";
    int main[4];
    View().GetViewportRect(0, main);
    EXPECT_EQ(main[2], 2 * kSize);
}

// Watches the pixel in the middle of the view through four states: no marker, picture, sphere, and
// no marker again.
TEST_F(C3DViewBaseTest, MarkerImageOrTheSphere)
{
    // The marker is drawn at the rotation centre's window position; without its picture the
    // sphere stands in for it.
    auto centrePixel = [&] {
        EXPECT_TRUE(View().MakeCurrent());
        View().SetupProjection();
        View().BeginFrame();
        View().DrawRotationCentre();
        glFinish();
        const auto pixels = View().GetDrawable().GetSurface()->ReadPixels();
        // Row 150, column 150 of a surface 300 pixels wide, index 45150.
        return pixels[static_cast<std::size_t>(kSize / 2 * kSize + kSize / 2)];
    };
    // Taken before any press, while no marker is shown. The later frames are compared with it.
    const auto background = centrePixel();
    // The picture is decoded when the centre is first shown, not with the view.
    EXPECT_FALSE(View().IsMarkerDecoded());
    EXPECT_EQ(View().GetMarkerWidth(), 0);
    // At factor 1 the rotation centre is the look-at centre, which falls on the sampled pixel.
    ASSERT_TRUE(View().RotateBeginDrag(MK_LBUTTON, CPoint(150, 150)));
    EXPECT_TRUE(View().IsMarkerDecoded());
    EXPECT_GT(View().GetMarkerWidth(), 0) << "our own marker picture is compiled in";
    EXPECT_NE(centrePixel(), background);
    View().DropMarkerImage();
    View().SetZoomScale(20); // a sphere of radius 0.2 at the centre
    const auto sphere = centrePixel();
    EXPECT_NE(sphere, background);
    View().RotateEndDrag(1);
    EXPECT_EQ(centrePixel(), background);
}

// Checks scale and offset for windows of various shapes, then the way back from device to window.
TEST(CWindowToViewportTest, KeepsTheAspectAndCentres)
{
    struct TCase
    {
        double window[4];
        CRect viewport;
        // The smaller of the two ratios serves both axes: a 4 by 2 window in 100 by 100 gives
        // min(25, 50) = 25. Its middle (2, 1) must land on (50, 50), so the offsets are 0 and 50 +
        // 25 = 75. Y is negative because device y grows downwards.
        double scaleX, scaleY, offsetX, offsetY;
    };
    const TCase cases[] = {
        {{-1, -1, 1, 1}, CRect(0, 0, 200, 100), 50, -50, 100, 50},
        {{1, 1, -1, -1}, CRect(200, 100, 0, 0), 50, -50, 100, 50},
        {{0, 0, 4, 2}, CRect(0, 0, 100, 100), 25, -25, 0, 75},
        {{0, 0, 0, 0}, CRect(0, 0, 10, 10), 1, 1, 5, 5},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.window[0] << " " << c.window[2]);
        CWindowToViewport mapping;
        // Corners given in reverse order map like the ordered ones. A window without extent gets
        // scale 1 on both axes and the viewport's middle as its offset.
        mapping.SetWindow(c.window[0], c.window[1], c.window[2], c.window[3]);
        mapping.SetViewport(c.viewport);
        EXPECT_DOUBLE_EQ(mapping.GetScaleX(), c.scaleX);
        EXPECT_DOUBLE_EQ(mapping.GetScaleY(), c.scaleY);
        EXPECT_DOUBLE_EQ(mapping.GetOffsetX(), c.offsetX);
        EXPECT_DOUBLE_EQ(mapping.GetOffsetY(), c.offsetY);
    }
    CWindowToViewport mapping;
    mapping.SetWindow(-1, -1, 1, 1);
    mapping.SetViewport(CRect(0, 0, 200, 100));
    // Inverts the first case: (150 - 100) / 50 = 1, and for y (0 - 50) / -50 = 1.
    EXPECT_DOUBLE_EQ(mapping.DeviceToWindowX(150), 1.0);
    EXPECT_DOUBLE_EQ(mapping.DeviceToWindowY(0), 1.0);
}
