// The 3-D view's drag tools on values of our own, without a window: zoom drags and keys, the
// pan's scroll bars, trackball and spin drags, the pivot rules on hand-made matrices, the drag
// steps along a projected axis, the section tool's refusals and the area tracker.
#include "viewer/views/scene3d/TAreaSelection.h"
#include "viewer/views/scene3d/TDragPan.h"
#include "viewer/views/scene3d/TDragRotation.h"
#include "viewer/views/scene3d/TDragSectionPos.h"
#include "viewer/views/scene3d/TDragZoom.h"

#include "viewer/fields/TMatrix4x4.h"

#include "platform/window/CHeadlessHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{

TEST(TDragZoomTest, DragsAndKeysFollowTheirLaws)
{
    struct TCase
    {
        const char* name;
        int y; // release row, pressed at 100
        double zoom;
    };
    const TCase cases[] = {
        {"60 up doubles", 40, 3.0},
        {"60 down halves", 160, 0.75},
        {"back at the press", 100, 1.5},
        {"30 up", 70, 2.25},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TDragZoom zoom;
        zoom.SetZoom(1.5);
        ASSERT_TRUE(zoom.Begin(10, 100, 0));
        zoom.Drag(10, 13);  // far up first: the end is measured from the press all the same
        zoom.Drag(10, 170); // and far down
        zoom.End(10, c.y);
        EXPECT_DOUBLE_EQ(zoom.GetZoom(), c.zoom);
    }
    // Back at the press point gives the zoom at Begin exactly, not nearly.
    TDragZoom zoom;
    zoom.SetZoom(0.3);
    zoom.Begin(0, 0, 0);
    zoom.Drag(0, -77);
    zoom.Drag(0, 0);
    EXPECT_EQ(zoom.GetZoom(), 0.3);
    zoom.Drag(0, 50);
    zoom.Cancel();
    EXPECT_EQ(zoom.GetZoom(), 0.3);

    for (UINT flags : {0u, UINT(TDragValue::kShift), UINT(TDragValue::kControl)})
    {
        SCOPED_TRACE(flags);
        zoom.SetZoom(0.8);
        EXPECT_TRUE(zoom.OnKey(VK_UP, flags));
        EXPECT_GT(zoom.GetZoom(), 0.8);
        EXPECT_TRUE(zoom.OnKey(VK_DOWN, flags));
        EXPECT_DOUBLE_EQ(zoom.GetZoom(), 0.8);
    }
    zoom.SetZoom(1);
    EXPECT_TRUE(zoom.OnKey(VK_UP, TDragValue::kControl));
    EXPECT_EQ(zoom.GetZoom(), 2.0);
    EXPECT_FALSE(zoom.OnKey(VK_LEFT, 0));
    EXPECT_DOUBLE_EQ(TDragZoom::StepFactor(4), 1 + 40.0 / 600);
    EXPECT_DOUBLE_EQ(TDragZoom::StepFactor(-4), 1 / (1 + 40.0 / 600));
}

TEST(TDragPanTest, DragFollowsThePointerAndBarsGreyOutFarAway)
{
    TDragZoom zoom;
    zoom.SetZoom(2);
    TDragPan pan(&zoom, nullptr);
    pan.SetClientSize(400, 300);
    pan.SetScale(0.75, 1.0);
    ASSERT_TRUE(pan.Begin(100, 100, 0));
    pan.Drag(130, 70);
    EXPECT_DOUBLE_EQ(pan.GetX(), 30 * 2.0 / (400 * 2 * 0.75));
    EXPECT_DOUBLE_EQ(pan.GetY(), 30 * 2.0 / (300 * 2 * 1.0));
    pan.Cancel();
    EXPECT_EQ(pan.GetX(), 0);
    EXPECT_EQ(pan.GetY(), 0);

    struct TCase
    {
        const char* name;
        double x, y;
        TPanScrollBar horizontal, vertical;
    };
    // Zoom 2: page 1000. Horizontal position (-0.75 - x) / 2 / 0.75 x 1000, vertical
    // (y - 1) / 2 x 1000.
    const TCase cases[] = {
        {"centred", 0, 0, {true, 1000, -500}, {true, 1000, -500}},
        {"near the far end", -2.0, 4.0, {true, 1000, 833}, {true, 1000, 1500}},
        {"past the end", -4.0, 6.5, {false, 1000, 0}, {false, 1000, 0}},
        {"far below", 40.0, -60.0, {false, 1000, 0}, {false, 1000, 0}},
        {"far beyond", -400.0, 600.0, {false, 1000, 0}, {false, 1000, 0}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        pan.SetPan(c.x, c.y);
        TPanScrollBar bars[2];
        pan.GetScrollBars(bars);
        EXPECT_EQ(bars[0], c.horizontal);
        EXPECT_EQ(bars[1], c.vertical);
    }
    // The scroll positions turn back into the pan.
    pan.SetPan(0.2, -0.3);
    TPanScrollBar bars[2];
    pan.GetScrollBars(bars);
    pan.SetFromHorzScroll(bars[0].position);
    pan.SetFromVertScroll(bars[1].position);
    EXPECT_NEAR(pan.GetX(), 0.2, 0.002);
    EXPECT_NEAR(pan.GetY(), -0.3, 0.002);
}

void ExpectMatrix(const double* actual, const double* expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(actual[i], expected[i]) << "element " << i;
}

TEST(TDragRotationTest, DragsBackToTheStartLeaveTheMatrixAsItWas)
{
    TDragRotation rotation(nullptr, nullptr);
    rotation.SetCentre(0, 0, 400, 300);
    const double axis[3] = {0.3, -1, 0.2};
    rotation.Rotate(axis, 0.7);
    double start[16];
    std::copy(rotation.GetMatrix(), rotation.GetMatrix() + 16, start);

    // Trackball: out and back to the press point.
    ASSERT_TRUE(rotation.Begin(50, 60, 0));
    EXPECT_TRUE(rotation.IsRotating());
    rotation.Drag(120, 10);
    EXPECT_NE(rotation.GetMatrix()[0], start[0]);
    rotation.End(50, 60);
    EXPECT_FALSE(rotation.IsRotating());
    ExpectMatrix(rotation.GetMatrix(), start);

    // Spin (Ctrl): a drag that ends, or starts, on the spin centre.
    rotation.Begin(10, 10, TDragValue::kControl);
    rotation.Drag(300, 40);
    rotation.End(200, 150);
    ExpectMatrix(rotation.GetMatrix(), start);
    rotation.Begin(200, 150, TDragValue::kControl);
    rotation.End(300, 40);
    ExpectMatrix(rotation.GetMatrix(), start);

    // A spin by a quarter turn about the centre turns about z only.
    TDragRotation spin(nullptr, nullptr);
    spin.SetCentre(0, 0, 400, 300);
    spin.Begin(300, 150, TDragValue::kControl);
    spin.End(200, 250);
    double expected[16];
    const double z[3] = {0, 0, 1};
    Matrix4Rotation(expected, -std::numbers::pi / 2, z);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(spin.GetMatrix()[i], expected[i], 1e-12) << i;

    // Cancel puts the matrix at Begin back.
    rotation.Begin(0, 0, 0);
    rotation.Drag(33, 44);
    rotation.Cancel();
    ExpectMatrix(rotation.GetMatrix(), start);
    EXPECT_FALSE(rotation.IsRotating());
}

TEST(TDragRotationTest, KeysStepAboutTheAxesAndStandardChecksAreExact)
{
    TDragRotation rotation(nullptr, nullptr);
    struct TCase
    {
        UINT key;
        UINT flags;
        double degrees;
        double axis[3];
    };
    const TCase cases[] = {
        {VK_PRIOR, 0, -5, {0, 0, 1}},  {VK_NEXT, 0, 5, {0, 0, 1}},
        {VK_LEFT, TDragValue::kShift, -1, {0, 1, 0}},
        {VK_RIGHT, TDragValue::kControl, 25, {0, 1, 0}},
        {VK_UP, 0, -5, {1, 0, 0}},     {VK_DOWN, 0, 5, {1, 0, 0}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.key);
        rotation.SetRotation(0, 0, 0, 1);
        ASSERT_TRUE(rotation.OnKey(c.key, c.flags));
        EXPECT_TRUE(rotation.IsRotation(c.degrees * std::numbers::pi / 180, c.axis[0],
                                        c.axis[1], c.axis[2]));
    }
    EXPECT_FALSE(rotation.OnKey(VK_HOME, 0));
    rotation.SetRotation(0.9, 1, 2, 3);
    EXPECT_TRUE(rotation.IsRotation(0.9, 1, 2, 3));
    EXPECT_FALSE(rotation.IsRotation(0.9000001, 1, 2, 3));
}

/// Matrices of a frame that looks down -z at the unit cube from 8 units, orthogonal over
/// [-2, 2] x [-2, 2] x [-20, 20] on a 400 x 400 viewport.
TGLMatrices OrthoLookingDown()
{
    TGLMatrices m;
    const double modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -8, 1};
    const double projection[16] = {0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, -0.05, 0, 0, 0, 0, 1};
    std::copy(modelView, modelView + 16, m.modelView);
    std::copy(projection, projection + 16, m.projection);
    m.viewport[0] = m.viewport[1] = 0;
    m.viewport[2] = m.viewport[3] = 400;
    return m;
}

TEST(TDragRotationTest, PivotIsTheDepthPointInsideTheCubeElseTheOrigin)
{
    const TGLMatrices m = OrthoLookingDown();
    // The window depth of a scene z: eye z = z - 8, ndc z = -0.05 eye z, depth = (ndc + 1) / 2.
    const auto depthOf = [](double z) { return static_cast<float>((-0.05 * (z - 8) + 1) / 2); };
    struct TCase
    {
        const char* name;
        double wx, wy;
        float depth;
        double pivot[3];
    };
    const TCase cases[] = {
        {"a hit on a face at z 0.5", 250, 200, depthOf(0.5), {0.5, 0, 0.5}},
        {"a hit outside the cube", 250, 200, depthOf(3.0), {0, 0, 0}},
        {"empty space (far plane)", 250, 200, 1.0f, {0, 0, 0}},
        {"beside the cube", 390, 200, depthOf(0.0), {0, 0, 0}},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        double pivot[3] = {9, 9, 9};
        TDragRotation::FindPivot(m, c.wx, c.wy, c.depth, pivot);
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(pivot[a], c.pivot[a], 1e-5) << a;
    }
    // A depth that unprojects to no number: the ray's entry and exit on the cube's faces.
    double pivot[3];
    TDragRotation::FindPivot(m, 250, 300, std::nanf(""), pivot);
    EXPECT_NEAR(pivot[0], 0.5, 1e-9);
    EXPECT_NEAR(pivot[1], 1.0, 1e-9);
    EXPECT_NEAR(pivot[2], 0.0, 1e-9);
}

TEST(ProjectedDragStepsTest, StepsRunAlongTheProjectedAxisOnly)
{
    const TGLMatrices m = OrthoLookingDown(); // 100 pixels per scene unit
    struct TCase
    {
        const char* name;
        double a[3], b[3];
        double stepX, stepY;
    };
    const TCase cases[] = {
        {"x axis", {-1, 0, 0}, {1, 0, 0}, 0.01, 0},
        {"y axis", {0, -1, 0}, {0, 1, 0}, 0, 0.01},
        {"the view's axis projects to a point", {0, 0, -1}, {0, 0, 1}, 0, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        double sx = 9, sy = 9;
        ProjectedDragSteps(m, c.a, c.b, 2.0, sx, sy);
        EXPECT_NEAR(sx, c.stepX, 1e-12);
        EXPECT_NEAR(sy, c.stepY, 1e-12);
        // A drag across the projected axis moves nothing: (dx, dy) . step = 0.
        EXPECT_NEAR(-sy * sx + sx * sy, 0.0, 1e-15);
    }
}

class CRecordingSection : public ISectionDragTarget
{
public:
    int GetNormalAxis() const override { return 2; }
    double GetPosition() const override { return position; }
    void SetPosition(double p) override { position = std::clamp(p, -1.0, 1.0); }
    void CommitPosition(double from) override
    {
        commits.push_back({from, position});
    }
    void StepPosition(bool upward, int step) override { steps.push_back({upward ? 1 : 0, step}); }

    double position = 0.25;
    std::vector<std::pair<double, double>> commits;
    std::vector<std::pair<int, int>> steps;
};

TEST(TDragSectionPosTest, RefusesWithoutASectionAndCommitsOnceAtTheEnd)
{
    TDragSectionPos tool(nullptr);
    EXPECT_FALSE(tool.Begin(1, 1, 0));
    EXPECT_FALSE(tool.Drag(5, 5));
    EXPECT_FALSE(tool.End(5, 5));
    EXPECT_FALSE(tool.OnKey(VK_UP, 0));

    CRecordingSection section;
    tool.SetSection(&section);
    ASSERT_TRUE(tool.Begin(1, 1, 0));
    tool.Drag(50, 50);
    tool.End(80, 80);
    // Without frames to measure, the steps are zero: the section stays where it was.
    EXPECT_EQ(section.position, 0.25);
    ASSERT_EQ(section.commits.size(), 1u);
    EXPECT_EQ(section.commits[0].first, 0.25);

    struct TCase
    {
        UINT flags;
        int step;
    };
    for (const TCase& c : {TCase{0, 0}, TCase{TDragValue::kShift, 1},
                           TCase{TDragValue::kControl, 2}})
    {
        section.steps.clear();
        EXPECT_TRUE(tool.OnKey(VK_DOWN, c.flags));
        ASSERT_EQ(section.steps.size(), 1u);
        EXPECT_EQ(section.steps[0], std::make_pair(0, c.step));
    }
    EXPECT_FALSE(tool.OnKey(VK_LEFT, 0));
}

TEST(TAreaSelectionTest, AreaBecomesDefinedOnlyAboveTheMinimumSize)
{
    struct TCase
    {
        const char* name;
        CPoint press, release;
        int state;
    };
    const TCase cases[] = {
        {"6 x 6", {10, 10}, {16, 16}, TAreaSelection::kDefined},
        {"5 x 6", {10, 10}, {15, 16}, TAreaSelection::kDrawing},
        {"dragged up and left", {50, 50}, {20, 30}, TAreaSelection::kDefined},
        {"a click", {50, 50}, {50, 50}, TAreaSelection::kDrawing},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TAreaSelection area;
        area.OnButtonDown(c.press);
        area.OnMouseMove(c.press, c.release);
        area.OnButtonUp();
        EXPECT_EQ(area.state, c.state);
        EXPECT_LE(area.GetRect().left, area.GetRect().right);
        EXPECT_LE(area.GetRect().top, area.GetRect().bottom);
    }
    // A small area goes on stretching with the next press.
    TAreaSelection area;
    area.OnButtonDown({10, 10});
    area.OnButtonUp();
    area.OnButtonDown({200, 200});
    area.OnMouseMove({10, 10}, {40, 30});
    area.OnButtonUp();
    EXPECT_EQ(area.state, TAreaSelection::kDefined);
    EXPECT_EQ(area.GetRect(), CRect(10, 10, 40, 30));
}

TEST(TAreaSelectionTest, HandlesKeysAndEscape)
{
    CHeadlessHost host;
    host.Install();
    TAreaSelection area;
    area.OnButtonDown({100, 100});
    area.OnMouseMove({100, 100}, {200, 160});
    area.OnButtonUp();
    ASSERT_EQ(area.state, TAreaSelection::kDefined);
    struct THit
    {
        CPoint point;
        int hit;
    };
    for (const THit& h : {THit{{101, 101}, 0}, THit{{150, 100}, 1}, THit{{199, 159}, 7},
                          THit{{150, 130}, 8}, THit{{99, 130}, -1}, THit{{150, 159}, 6}})
        EXPECT_EQ(area.HitTest(h.point), h.hit) << h.point.x << "," << h.point.y;
    // The right edge's handle stretches the right edge only.
    area.OnButtonDown({199, 130});
    EXPECT_EQ(area.state, TAreaSelection::kAdjusting);
    area.OnMouseMove({199, 130}, {219, 100});
    area.OnButtonUp();
    EXPECT_EQ(area.GetRect(), CRect(100, 100, 220, 160));
    EXPECT_EQ(area.state, TAreaSelection::kDefined);
    // The inside moves the whole area.
    area.OnButtonDown({150, 130});
    area.OnMouseMove({150, 130}, {140, 135});
    area.OnButtonUp();
    EXPECT_EQ(area.GetRect(), CRect(90, 105, 210, 165));

    area.OnKey(VK_RIGHT);
    EXPECT_EQ(area.GetRect(), CRect(95, 105, 215, 165));
    host.SetMouseKeyFlags(MK_SHIFT);
    area.OnKey(VK_UP); // taller: the top edge alone
    EXPECT_EQ(area.GetRect(), CRect(95, 100, 215, 165));
    area.OnKey(VK_LEFT); // narrower: the right edge alone
    EXPECT_EQ(area.GetRect(), CRect(95, 100, 210, 165));
    host.SetMouseKeyFlags(0);
    area.OnKey(VK_ESCAPE);
    EXPECT_EQ(area.state, TAreaSelection::kNone);
    EXPECT_TRUE(area.IsEmpty());
    EXPECT_EQ(area.handle, -1);
    host.Uninstall();
}

} // namespace
