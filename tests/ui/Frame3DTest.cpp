// 3-D frames: the interior of every style and flag, and the rings and bands each style paints,
// checked at chosen pixels of an off-screen picture.
#include "ui/Frame3D.h"

#include "tests/platform/paint/PaintTestCanvas.h"

#include <gtest/gtest.h>

namespace
{

// Checks the frame code from two sides: the rectangle arithmetic, which needs no device context,
// and the painting, which is read back pixel by pixel from a small canvas. The background and the
// four frame colours all differ, so a probe tells both whether a pixel was painted and with which
// colour. The last test ties the two rectangle functions together by going out and back in again.
// Coordinates follow the usual rectangle rule, with right and bottom just outside, so the last
// pixel of a 20 pixel canvas is 19.
constexpr COLORREF kBack = RGB(0, 0, 255);
const TFrame3DColors kColors = {RGB(255, 255, 255), RGB(128, 128, 128), RGB(200, 200, 0),
                                RGB(255, 0, 0)};

} // namespace

TEST(Frame3DTest, InteriorOfEveryStyle)
{
    const CRect rect(10, 10, 50, 40);
    struct Case
    {
        UINT style;
        // Flat, raised and sunken borders take the width on all sides, bump and etched ones twice
        // the width: 4 moves the left edge from 10 to 18. Drop and hatched shadows take it from
        // the right and bottom, an inner shadow from the left and top. Buttons ignore it and take
        // 2, which the width of 7 shows. Each extra line takes one more pixel all round, and a
        // style of 0 takes nothing.
        int width;
        CRect expected;
    } cases[] = {
        {FRAME3D_FLAT, 3, CRect(13, 13, 47, 37)},
        {FRAME3D_RAISED, 2, CRect(12, 12, 48, 38)},
        {FRAME3D_SUNKEN, 1, CRect(11, 11, 49, 39)},
        {FRAME3D_BUMP, 4, CRect(18, 18, 42, 32)},
        {FRAME3D_ETCHED, 2, CRect(14, 14, 46, 36)},
        {FRAME3D_DROPSHADOW, 3, CRect(10, 10, 47, 37)},
        {FRAME3D_HATCHEDSHADOW, 3, CRect(10, 10, 47, 37)},
        {FRAME3D_INNERSHADOW, 3, CRect(13, 13, 50, 40)},
        {FRAME3D_RAISEDBUTTON, 7, CRect(12, 12, 48, 38)},
        {FRAME3D_SUNKENBUTTON, 7, CRect(12, 12, 48, 38)},
        {FRAME3D_RAISED | FRAME3D_OUTERLINE, 2, CRect(13, 13, 47, 37)},
        {FRAME3D_RAISED | FRAME3D_INNERLINE | FRAME3D_OUTERLINE, 2, CRect(14, 14, 46, 36)},
        {FRAME3D_DROPSHADOW | FRAME3D_INNERLINE, 3, CRect(11, 11, 46, 36)},
        {0, 5, rect},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        CRect interior;
        ASSERT_TRUE(GetFrameInteriorRect(rect, c.style, c.width, &interior));
        EXPECT_EQ(interior, c.expected);
    }
}

TEST(Frame3DTest, BumpOfWidthFourIsTwoRaisedThenTwoSunkenRings)
{
    PaintTestCanvas canvas(20, 20, kBack);
    ASSERT_TRUE(DrawFrame3D(&canvas.dc(), CRect(0, 0, 20, 20), FRAME3D_BUMP, 4, &kColors));
    for (int ring = 0; ring < 4; ++ring)
    {
        SCOPED_TRACE(ring);
        const bool raised = ring < 2;
        EXPECT_EQ(canvas.At(ring, 10), raised ? kColors.highlight : kColors.shadow);
        // The right side mirrors the left: ring 0 is column 19 and ring 3 is column 16, with light
        // and shade swapped.
        EXPECT_EQ(canvas.At(19 - ring, 10), raised ? kColors.shadow : kColors.highlight);
        EXPECT_EQ(canvas.At(10, ring), raised ? kColors.highlight : kColors.shadow);
    }
    EXPECT_EQ(canvas.At(4, 10), kBack) << "nothing drawn past the rings";
}

TEST(Frame3DTest, StylesPaintTheirRingsAndBands)
{
    struct Probe
    {
        CPoint at;
        COLORREF color;
    };
    // Probes come in pairs on both sides of an edge. A drop shadow of 3 starts three pixels down,
    // so (19, 2) is background and (19, 3) is shadow. Soft corners leave out the outermost corner
    // pixels, while (0, 1) next to one is still painted.
    struct Case
    {
        const char* name;
        // In the combined row the outer line is column 0, the sunken ring column 1 and the inner
        // line column 2, so the fill runs from 3 to 16.
        UINT style;
        int width;
        std::vector<Probe> probes;
    } cases[] = {
        {"flat",
         FRAME3D_FLAT,
         2,
         {{{0, 0}, kColors.frame}, {{1, 5}, kColors.frame}, {{2, 5}, kBack}}},
        {"sunken", FRAME3D_SUNKEN, 1, {{{0, 5}, kColors.shadow}, {{19, 5}, kColors.highlight}}},
        {"soft corners",
         FRAME3D_RAISED | FRAME3D_SOFTCORNERS,
         2,
         {{{0, 0}, kBack},
          {{19, 19}, kBack},
          {{0, 19}, kBack},
          {{1, 1}, kColors.highlight},
          {{0, 1}, kColors.highlight}}},
        {"drop shadow",
         FRAME3D_DROPSHADOW,
         3,
         {{{19, 2}, kBack},
          {{19, 3}, kColors.shadow},
          {{17, 10}, kColors.shadow},
          {{2, 19}, kBack},
          {{3, 19}, kColors.shadow},
          {{10, 10}, kBack}}},
        {"inner shadow",
         FRAME3D_INNERSHADOW,
         2,
         {{{19, 1}, kColors.shadow}, {{1, 19}, kColors.shadow}, {{2, 2}, kBack}}},
        {"raised button",
         FRAME3D_RAISEDBUTTON,
         0,
         {{{0, 5}, kColors.highlight},
          {{19, 5}, kColors.frame},
          {{1, 5}, kColors.highlight},
          {{18, 5}, kColors.shadow},
          {{2, 5}, kBack}}},
        {"sunken button",
         FRAME3D_SUNKENBUTTON,
         0,
         {{{0, 5}, kColors.shadow},
          {{19, 5}, kColors.highlight},
          {{1, 5}, kColors.frame},
          {{18, 5}, kColors.highlight}}},
        {"soft button draws nothing",
         FRAME3D_RAISEDBUTTON | FRAME3D_SOFTCORNERS,
         0,
         {{{0, 5}, kBack}, {{1, 5}, kBack}}},
        {"outer and inner lines, filled",
         FRAME3D_SUNKEN | FRAME3D_OUTERLINE | FRAME3D_INNERLINE | FRAME3D_FILL,
         1,
         {{{0, 5}, kColors.frame},
          {{1, 5}, kColors.shadow},
          {{2, 5}, kColors.frame},
          {{3, 5}, kColors.face},
          {{10, 10}, kColors.face},
          {{16, 5}, kColors.face}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new canvas for each row keeps the paint of one style from answering the probes of the
        // next.
        PaintTestCanvas canvas(20, 20, kBack);
        // Success does not mean that something was painted: the soft button returns true and
        // leaves its probes at the background.
        ASSERT_TRUE(DrawFrame3D(&canvas.dc(), CRect(0, 0, 20, 20), c.style, c.width, &kColors));
        for (const Probe& probe : c.probes)
        {
            SCOPED_TRACE(testing::Message() << probe.at.x << "," << probe.at.y);
            EXPECT_EQ(canvas.At(probe.at.x, probe.at.y), probe.color);
        }
    }
}

TEST(Frame3DTest, HatchedShadowBlackensEveryOtherPixelAndKeepsTheRest)
{
    PaintTestCanvas canvas(12, 12, kBack);
    CBrush before(RGB(1, 2, 3));
    canvas.dc().SelectObject(&before);
    // No colours are passed, and the hatch comes out black all the same.
    ASSERT_TRUE(DrawFrame3D(&canvas.dc(), CRect(0, 0, 12, 12), FRAME3D_HATCHEDSHADOW, 2, nullptr));
    // The right band covers x 10..11 from y 2; checkerboard from the device origin.
    EXPECT_EQ(canvas.At(10, 2), RGB(0, 0, 0));
    // A pixel is black where x + y is even: 10 + 2 is, 11 + 2 is not, 11 + 3 is again.
    EXPECT_EQ(canvas.At(11, 2), kBack);
    EXPECT_EQ(canvas.At(11, 3), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(10, 1), kBack) << "the band starts w below the top";
    EXPECT_EQ(canvas.At(3, 11), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(2, 11), kBack);
    // The right band is 2 by 10 pixels and the bottom band adds 8 by 2, with the shared corner
    // counted once: 36 pixels, of which half, 18, are black.
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), (10 * 2 + 8 * 2) / 2) << canvas.Dump();
    EXPECT_EQ(canvas.dc().GetCurrentBrush(), &before) << "the brush is put back";
}

TEST(Frame3DTest, TheOuterRectangleIsTheInverseOfTheInterior)
{
    struct Case
    {
        UINT style;
        int width;
        CRect interior;
        // The first row grows by one pixel for the border and one for the line, so left goes from
        // 42 to 40 and right from 388 to 390. The button rows also grow by 2, although their width
        // is 1.
        CRect outer;
    };
    const Case cases[] = {
        // A sunken border with its inner line: 2 pixels on every side.
        {FRAME3D_SUNKEN | FRAME3D_INNERLINE, 1, CRect(42, 12, 388, 226), CRect(40, 10, 390, 228)},
        {FRAME3D_RAISEDBUTTON, 1, CRect(10, 10, 20, 30), CRect(8, 8, 22, 32)},
        {FRAME3D_SUNKENBUTTON, 1, CRect(10, 10, 20, 30), CRect(8, 8, 22, 32)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        CRect outer;
        ASSERT_TRUE(GetFrameOuterRect(c.interior, c.style, c.width, &outer));
        EXPECT_EQ(outer, c.outer);
        CRect back;
        // Feeding the result back in must give the starting rectangle, so a change to one function
        // without the other fails here.
        ASSERT_TRUE(GetFrameInteriorRect(outer, c.style, c.width, &back));
        EXPECT_EQ(back, c.interior);
    }
}
