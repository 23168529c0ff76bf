// Value scales: the nice step and the tick layout against tables of cases, and drawn scales:
// base line, tick and end-mark pixels in both directions, labels (tiny values written as 0,
// labels kept clear of the end labels), and the context's settings left as they were.
#include "foundation/ValueScale.h"

#include "tests/platform/paint/PaintTestCanvas.h"

#include "platform/paint/CDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{

constexpr COLORREF kInk = RGB(0, 0, 0);

/// Indices of the major ticks by the counter rule of the layout.
std::vector<int> MajorTicks(const TScaleLayout& layout)
{
    std::vector<int> majors;
    int counter = layout.majorPhase;
    for (int i = 0; i < layout.count; ++i)
    {
        if (counter >= layout.majorInterval)
        {
            majors.push_back(i);
            counter = 0;
        }
        ++counter;
    }
    return majors;
}

TScaleStyle TickStyle(unsigned flags)
{
    TScaleStyle style;
    style.minorLength = 3;
    style.majorLength = 6;
    style.flags = flags;
    style.lineColour = kInk;
    style.textColour = kInk;
    style.digits = 3;
    return style;
}

} // namespace

TEST(ValueScaleTest, NiceScaleStep)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double first, last;
        int pixels, spacing;
        double step;
    } cases[] = {
        {0, 1, 100, 20, 0.25}, // 0.2 is not greater than 0.2
        {0, 10, 100, 10, 1},   // none of 0.2, 0.25, 0.5 is greater than 1
        {0, 10, 100, 12, 2},
        {10, 0, 100, 20, 2.5},
        {0, 1000, 500, 30, 100},
        {0, 0.003, 300, 40, 0.0005},
        {-50, 50, 1000, 25, 5},
        // Degenerate: no distance, no length, no spacing, not a number.
        {5, 5, 100, 20, 0},
        {0, 1, 0, 20, 0},
        {0, 1, 100, 0, 0},
        {nan, 1, 100, 20, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " over " << c.pixels
                                        << " px, spacing " << c.spacing);
        EXPECT_DOUBLE_EQ(NiceScaleStep(c.first, c.last, c.pixels, c.spacing), c.step);
    }
}

TEST(ValueScaleTest, LayoutScaleTicks)
{
    struct Case
    {
        double first, last, step;
        int interval;
        double firstValue, valueStep;
        int count, phase;
        std::vector<int> majors;
    } cases[] = {
        {0.05, 1.0, 0.1, 5, 0.1, 0.1, 10, 1, {4, 9}},     // 0.5 is the first major tick
        {1.0, 0.0, 0.25, 2, 1.0, -0.25, 5, 2, {0, 2, 4}}, // 1.0, 0.5 and 0.0 are major
        {0, 1, 0.25, 2, 0, 0.25, 5, 2, {0, 2, 4}},
        {-1, 1, 0.5, 2, -1, 0.5, 5, 2, {0, 2, 4}},
        {0.9, -0.3, 0.25, 2, 0.75, -0.25, 5, 1, {1, 3}}, // 0.5 and 0.0
        {-0.9, 0.3, 0.25, 2, -0.75, 0.25, 5, 1, {1, 3}}, // -0.5 and 0.0
        {0, 1, -0.25, 2, 0, 0.25, 5, 2, {0, 2, 4}},      // a negative step by its size
        {0, 1, 0.25, 0, 0, 0.25, 5, 0, {0, 1, 2, 3, 4}}, // no interval: all major
        {0.1, 0.2, 0.25, 2, 0, 0, 0, 0, {}},             // no multiple in the range
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " step " << c.step
                                        << " interval " << c.interval);
        TScaleLayout layout;
        LayoutScaleTicks(10, 110, c.first, c.last, c.step, c.interval, layout);
        EXPECT_EQ(layout.count, c.count);
        if (c.count == 0)
            continue;
        EXPECT_NEAR(layout.firstValue, c.firstValue, 1e-12);
        EXPECT_DOUBLE_EQ(layout.valueStep, c.valueStep);
        EXPECT_EQ(layout.majorPhase, c.phase);
        EXPECT_EQ(layout.majorInterval, c.interval);
        EXPECT_EQ(MajorTicks(layout), c.majors);
        // The first tick's pixel is where its value falls between the end pixels.
        const double k = 100 / (c.last - c.first);
        EXPECT_NEAR(layout.firstPixel, 10 + k * (layout.firstValue - c.first), 1e-9);
        EXPECT_NEAR(layout.pixelStep, k * c.valueStep, 1e-9);
    }
}

TEST(ValueScaleTest, LayoutWithoutDefinedTicksIsEmpty)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        double first, last, step;
    } cases[] = {
        {"equal values", 2, 2, 0.5},    {"zero step", 0, 1, 0},
        {"infinite value", 0, inf, 1},  {"not a number", std::nan(""), 1, 0.1},
        {"a billion ticks", 0, 1e9, 1}, {"infinite step", 0, 1, inf},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TScaleLayout layout;
        layout.count = 7;
        LayoutScaleTicks(0, 100, c.first, c.last, c.step, 5, layout);
        EXPECT_EQ(layout.count, 0);
    }
}

TEST(ValueScaleTest, HorizontalTicksEndMarksAndBaseLine)
{
    PaintTestCanvas canvas(130, 40);
    // 10 pixels per unit; majors at 0, 5 and 10 (x = 10, 60, 110).
    DrawHorzScale(canvas.dc(), 10, 110, 20, 0, 10, 1, 5,
                  TickStyle(SCALE_TICKS_DOWN | SCALE_ENDS_UP));
    const std::string picture = canvas.Dump();
    // Base line, both end pixels painted.
    EXPECT_EQ(canvas.Count(kInk, CRect(0, 20, 130, 21)), 101) << picture;
    EXPECT_EQ(canvas.At(9, 20), canvas.background());
    for (int x = 10; x <= 110; x += 10)
    {
        SCOPED_TRACE(x);
        const bool major = x == 10 || x == 60 || x == 110;
        const int length = major ? 6 : 3;
        EXPECT_EQ(canvas.Count(kInk, CRect(x, 21, x + 1, 40)), length) << picture;
        EXPECT_EQ(canvas.At(x, 20 + length), kInk);
    }
    // End marks reach up by the major length, ticks do not.
    EXPECT_EQ(canvas.Count(kInk, CRect(10, 14, 11, 20)), 6);
    EXPECT_EQ(canvas.Count(kInk, CRect(110, 14, 111, 20)), 6);
    EXPECT_EQ(canvas.Count(kInk, CRect(11, 0, 110, 20)), 0);
    EXPECT_EQ(canvas.Count(kInk, CRect(15, 21, 20, 40)), 0);
}

TEST(ValueScaleTest, VerticalTicksReachTowardsLargerXWhenUp)
{
    PaintTestCanvas canvas(40, 130);
    // From y = 110 (value 0) up to y = 10 (value 10); ticks right, end marks left.
    DrawVertScale(canvas.dc(), 110, 10, 20, 0, 10, 1, 5,
                  TickStyle(SCALE_TICKS_UP | SCALE_ENDS_DOWN));
    const std::string picture = canvas.Dump();
    EXPECT_EQ(canvas.Count(kInk, CRect(20, 0, 21, 130)), 101) << picture;
    EXPECT_EQ(canvas.At(20, 111), canvas.background());
    EXPECT_EQ(canvas.At(20, 10), kInk);
    for (int y = 10; y <= 110; y += 10)
    {
        SCOPED_TRACE(y);
        const bool major = y == 10 || y == 60 || y == 110;
        EXPECT_EQ(canvas.Count(kInk, CRect(21, y, 40, y + 1)), major ? 6 : 3) << picture;
    }
    EXPECT_EQ(canvas.Count(kInk, CRect(14, 110, 20, 111)), 6);
    EXPECT_EQ(canvas.Count(kInk, CRect(14, 10, 20, 11)), 6);
    EXPECT_EQ(canvas.Count(kInk, CRect(0, 11, 20, 110)), 0);
}

TEST(ValueScaleTest, ReversedPixelsPutTheFirstValueAtTheFirstPixel)
{
    PaintTestCanvas forward(130, 30);
    PaintTestCanvas backward(130, 30);
    // 0..10 from x = 10 to 110 and 10..0 from x = 110 to 10 are the same picture.
    DrawHorzScale(forward.dc(), 10, 110, 5, 0, 10, 1, 3, TickStyle(SCALE_TICKS_DOWN));
    DrawHorzScale(backward.dc(), 110, 10, 5, 10, 0, 1, 3, TickStyle(SCALE_TICKS_DOWN));
    EXPECT_EQ(forward.Dump(), backward.Dump());
    EXPECT_EQ(forward.Count(kInk, CRect(40, 6, 41, 30)), 6); // 3 is a major tick
}

TEST(ValueScaleTest, LabelsShowTinyValuesAsZeroAndKeepClearOfEndLabels)
{
    const unsigned marks = SCALE_TICKS_DOWN | SCALE_ENDS_DOWN;
    const unsigned labels = SCALE_LABELS | SCALE_LABELS_CENTRED | SCALE_END_LABELS_INSIDE;
    const double first = -3e-17;
    const double last = 3e-17;
    const double step = 1e-17;
    PaintTestCanvas drawn(300, 40);
    DrawHorzScale(drawn.dc(), 10, 290, 10, first, last, step, 1, TickStyle(marks | labels));

    // The same picture by hand: marks without labels, then the labels where they belong.
    PaintTestCanvas expected(300, 40);
    CDC& dc = expected.dc();
    DrawHorzScale(dc, 10, 290, 10, first, last, step, 1, TickStyle(marks));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_TOP | TA_LEFT);
    dc.TextOut(10, 16, "-3e-17");
    dc.SetTextAlign(TA_TOP | TA_RIGHT);
    dc.TextOut(290, 16, "3e-17");
    const int freeFrom = 10 + dc.GetTextExtent("-3e-17").cx;
    const int freeTo = 290 - dc.GetTextExtent("3e-17").cx;
    const int zeroWidth = dc.GetTextExtent("0").cx;
    TScaleLayout layout;
    LayoutScaleTicks(10, 290, first, last, step, 1, layout);
    ASSERT_GE(layout.count, 5);
    dc.SetTextAlign(TA_TOP | TA_CENTER);
    int written = 0;
    for (int i = 0; i < layout.count; ++i)
    {
        const int x = static_cast<int>(std::floor(layout.firstPixel + i * layout.pixelStep + 0.5));
        if (x - zeroWidth / 2 > freeFrom && x - zeroWidth / 2 + zeroWidth < freeTo)
        {
            dc.TextOut(x, 16, "0");
            ++written;
        }
    }
    EXPECT_GE(written, 3);
    EXPECT_LT(written, layout.count);
    EXPECT_EQ(drawn.Dump(), expected.Dump());
}

TEST(ValueScaleTest, LabelsAlongAVerticalScaleStayOnTheirSide)
{
    CFont turned;
    turned.CreateFont(-12, 0, 900, 900, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    TScaleStyle style = TickStyle(0x0C0A | SCALE_LABELS);
    style.minorLength = 5;
    style.majorLength = 10;
    style.font = &turned;
    PaintTestCanvas canvas(60, 220);
    DrawVertScale(canvas.dc(), 209, 10, 50, 0, 100, 2, 10, style);
    const CRect ink = canvas.InkBox();
    EXPECT_EQ(ink.right, 51) << canvas.Dump();
    EXPECT_EQ(ink.top, 10);
    EXPECT_EQ(ink.bottom, 210);
    // Labels lie left of the ticks; the end labels inside the scale.
    const CRect labelArea(0, 10, 40, 210);
    const int area = labelArea.Width() * labelArea.Height();
    EXPECT_GT(area - canvas.Count(canvas.background(), labelArea), 100) << canvas.Dump();
    EXPECT_EQ(canvas.Count(canvas.background(), CRect(0, 0, 60, 10)), 600);
}

TEST(ValueScaleTest, DrawingLeavesTheContextAsItWas)
{
    PaintTestCanvas canvas(200, 60);
    CDC& dc = canvas.dc();
    CPen pen(PS_DOT, 1, RGB(1, 2, 3));
    CFont font;
    font.CreatePointFont(100, "Arial");
    dc.SelectObject(&pen);
    dc.SelectObject(&font);
    dc.SetTextColor(RGB(4, 5, 6));
    dc.SetTextAlign(TA_BASELINE | TA_RIGHT);
    dc.SetBkMode(OPAQUE);
    CFont labelFont;
    labelFont.CreatePointFont(80, "Arial");
    TScaleStyle style = TickStyle(SCALE_TICKS_DOWN | SCALE_LABELS | SCALE_ENDS_UP);
    style.font = &labelFont;
    DrawHorzScale(dc, 10, 190, 20, 0, 1, 0.1, 2, style);
    EXPECT_EQ(dc.GetCurrentPen(), &pen);
    EXPECT_EQ(dc.GetCurrentFont(), &font);
    EXPECT_EQ(dc.GetTextColor(), RGB(4, 5, 6));
    EXPECT_EQ(dc.GetTextAlign(), TA_BASELINE | TA_RIGHT);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
}
