// CDC: the calls controls paint themselves with: gradients, pattern brushes, transparent and
// embossed bitmaps, button frames and the dotted focus frame, checked at chosen pixels.
#include "platform/paint/CDC.h"

#include "tests/platform/paint/PaintTestCanvas.h"

#include "platform/paint/SysColor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

namespace
{

// White is also what the tests expect of untouched pixels on a canvas made without a colour. Red
// serves as a background that paint must cover, and magenta as the key colour left out when
// copying.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

TRIVERTEX Corner(int x, int y, COLORREF color)
{
    TRIVERTEX v;
    v.x = x;
    v.y = y;
    // The vertex channels are 16 bits wide with the 8-bit value in the high byte: 200 becomes 200
    // * 256 = 51200.
    v.Red = static_cast<WORD>(GetRValue(color) << 8);
    v.Green = static_cast<WORD>(GetGValue(color) << 8);
    v.Blue = static_cast<WORD>(GetBValue(color) << 8);
    return v;
}

/// A 32-bit bitmap of the given pixels, one string per row: "M" magenta, "R" red, "W" white,
/// "K" black.
void MakeBitmap(CBitmap& bitmap, std::initializer_list<const char*> rows)
{
    const int height = static_cast<int>(rows.size());
    // The first row sets the width, so all rows must be at least as long; a shorter string would
    // be read past its end.
    const int width = static_cast<int>(std::strlen(*rows.begin()));
    // On failure this returns from the helper only and the calling test runs on, with the failure
    // recorded.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, width, height));
    int y = 0;
    for (const char* row : rows)
    {
        for (int x = 0; x < width; ++x)
        {
            const char c = row[x];
            bitmap.SetPixelColor(x, y,
                                 c == 'M'   ? kMagenta
                                 : c == 'R' ? kRed
                                 : c == 'W' ? kWhite
                                            : kBlack);
        }
        ++y;
    }
}

} // namespace

TEST(CDCControlPaintTest, VerticalGradientHitsBothEndColoursExactly)
{
    PaintTestCanvas canvas(10, 12);
    // The second corner is exclusive: the fill covers columns 1 to 8 and rows 1 to 10. At 5/9 of
    // the way, red is 255 - 55 * 5/9 = 224.4, green 113.3 and blue 168.9, rounded to 224, 113 and
    // 169.
    const TRIVERTEX corners[] = {Corner(1, 1, RGB(255, 255, 255)), Corner(9, 11, RGB(200, 0, 100))};
    // The two numbers are indices into the corner array, not coordinates.
    const GRADIENT_RECT rect{0, 1};
    ASSERT_TRUE(canvas.dc().GradientFill(corners, 2, &rect, 1, GRADIENT_FILL_RECT_V));
    EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(8, 10), RGB(200, 0, 100));
    // Ten rows: row 5 is 5/9 of the way.
    EXPECT_EQ(canvas.At(4, 6), RGB(224, 113, 169));
    // Each row is one colour; nothing outside the rectangle.
    EXPECT_EQ(canvas.At(1, 6), canvas.At(8, 6));
    EXPECT_EQ(canvas.At(0, 6), kWhite);
    EXPECT_EQ(canvas.At(9, 6), kWhite);
}

TEST(CDCControlPaintTest, HorizontalGradientAndRefusedInput)
{
    PaintTestCanvas canvas(6, 3);
    const TRIVERTEX corners[] = {Corner(5, 3, kRed), Corner(0, 0, kBlack)};
    const GRADIENT_RECT rect{0, 1};
    ASSERT_TRUE(canvas.dc().GradientFill(corners, 2, &rect, 1, GRADIENT_FILL_RECT_H));
    // Given from its far corner, the colours stay with their corners.
    EXPECT_EQ(canvas.At(0, 1), kBlack);
    // Column 4 is the last one, as the right edge at 5 is exclusive, and it must have the full end
    // colour.
    EXPECT_EQ(canvas.At(4, 1), kRed);
    // Index 2 lies past the two corners that are passed, and must be refused before it is used.
    const GRADIENT_RECT bad{0, 2};
    EXPECT_FALSE(canvas.dc().GradientFill(corners, 2, &bad, 1, GRADIENT_FILL_RECT_V));
    // 7 is not one of the fill modes used above, so the call has to fail.
    EXPECT_FALSE(canvas.dc().GradientFill(corners, 2, &rect, 1, 7));
}

TEST(CDCControlPaintTest, PatternBrushDarkensUnderItsBlackPixelsFromTheDeviceOrigin)
{
    CBitmap checker;
    // Black where x + y is even. The block is 8 x 8, the size that a pattern brush takes.
    MakeBitmap(checker, {"KWKWKWKW", "WKWKWKWK", "KWKWKWKW", "WKWKWKWK", "KWKWKWKW", "WKWKWKWK",
                         "KWKWKWKW", "WKWKWKWK"});
    CBrush brush;
    ASSERT_TRUE(brush.CreatePatternBrush(&checker));
    PaintTestCanvas canvas(12, 12, kRed);
    canvas.dc().SelectObject(&brush);
    // Moves the square to device columns 3 to 8. A pattern that moved with the origin would put a
    // white pixel at device point (3, 3), so the check there tells the two apart.
    canvas.dc().SetViewportOrg(1, 0);
    ASSERT_TRUE(canvas.dc().PatBlt(2, 2, 6, 6, PATAND));
    // Device pixels with x + y even are under black pattern pixels, whatever the origin.
    EXPECT_EQ(canvas.At(3, 3), kBlack);
    EXPECT_EQ(canvas.At(4, 3), kRed);
    EXPECT_EQ(canvas.At(4, 4), kBlack);
    // Half of the 6 x 6 pixels are under black. PATAND combines pattern and canvas bit by bit:
    // black gives black, and white leaves the red unchanged.
    EXPECT_EQ(canvas.Count(kBlack), 18) << canvas.Dump();
    // PATAND needs a pattern; a solid brush is refused.
    CBrush solid(kWhite);
    canvas.dc().SelectObject(&solid);
    EXPECT_FALSE(canvas.dc().PatBlt(0, 0, 4, 4, PATAND));
    CBitmap small;
    // Only four columns wide, which is too small for a pattern.
    ASSERT_TRUE(small.CreateCompatibleBitmap(nullptr, 4, 8));
    CBrush refused;
    EXPECT_FALSE(refused.CreatePatternBrush(&small));
}

TEST(CDCControlPaintTest, TransparentBltLeavesTheKeyColourOut)
{
    CBitmap picture;
    // A red cross of five pixels with the key colour in its four corners.
    MakeBitmap(picture, {"MRM", "RRR", "MRM"});
    CDC source;
    source.CreateCompatibleDC(nullptr);
    source.SelectObject(&picture);
    PaintTestCanvas canvas(5, 5);
    ASSERT_TRUE(canvas.dc().TransparentBlt(1, 1, 3, 3, &source, 0, 0, 3, 3, kMagenta));
    EXPECT_EQ(canvas.At(1, 1), kWhite);
    EXPECT_EQ(canvas.At(2, 1), kRed);
    EXPECT_EQ(canvas.At(2, 2), kRed);
    EXPECT_EQ(canvas.Count(kRed), 5);
    EXPECT_EQ(canvas.Count(kMagenta), 0);
    // The sizes differ, 3 x 3 against 2 x 2; stretching is refused rather than done.
    EXPECT_FALSE(canvas.dc().TransparentBlt(0, 0, 3, 3, &source, 0, 0, 2, 2, kMagenta));
}

TEST(CDCControlPaintTest, DisabledBitmapIsEmbossedWithoutItsWhitePixels)
{
    CBitmap picture;
    MakeBitmap(picture, {"WWW", "WKW", "WWW"});
    PaintTestCanvas canvas(6, 6, RGB(0, 0, 255));
    // The empty size makes the bitmap draw at its own size. Its one black pixel lands on (2, 2) in
    // the shadow colour, with the highlight one pixel further right and down; white pixels leave
    // the blue background showing.
    ASSERT_TRUE(canvas.dc().DrawState(CPoint(1, 1), CSize(), &picture, DST_BITMAP | DSS_DISABLED));
    EXPECT_EQ(canvas.At(2, 2), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(canvas.At(3, 3), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 255));
    // Drawn again over the embossed picture without the disabled flag, it is a plain copy in which
    // white pixels cover the background too.
    ASSERT_TRUE(canvas.dc().DrawState(CPoint(1, 1), CSize(), &picture, DST_BITMAP));
    EXPECT_EQ(canvas.At(1, 1), kWhite);
    EXPECT_EQ(canvas.At(2, 2), kBlack);
}

TEST(CDCControlPaintTest, PushButtonFramesRaisedSunkenAndFlat)
{
    const COLORREF highlight = GetSysColor(COLOR_3DHIGHLIGHT);
    const COLORREF dark = GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    struct Case
    {
        UINT state;
        // Expected colours at four points: the outer ring's top left and bottom right, the inner
        // ring's bottom right, and the face. Pushing swaps highlight and dark on the outer ring,
        // except for a flat button, which becomes dark all round.
        COLORREF topLeft, bottomRight, innerBottomRight, inside;
    } cases[] = {
        {DFCS_BUTTONPUSH, highlight, dark, shadow, face},
        {DFCS_BUTTONPUSH | DFCS_PUSHED, dark, highlight, GetSysColor(COLOR_3DLIGHT), face},
        {DFCS_BUTTONPUSH | DFCS_FLAT, highlight, dark, shadow, face},
        {DFCS_BUTTONPUSH | DFCS_FLAT | DFCS_PUSHED, dark, dark, face, face},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        PaintTestCanvas canvas(12, 10, kRed);
        CRect rect(0, 0, 12, 10);
        ASSERT_TRUE(canvas.dc().DrawFrameControl(&rect, DFC_BUTTON, c.state | DFCS_ADJUSTRECT));
        // DFCS_ADJUSTRECT shrinks the rectangle to the area inside the frame, two pixels on each
        // side.
        EXPECT_EQ(rect, CRect(2, 2, 10, 8));
        EXPECT_EQ(canvas.At(0, 0), c.topLeft);
        EXPECT_EQ(canvas.At(11, 9), c.bottomRight);
        EXPECT_EQ(canvas.At(10, 8), c.innerBottomRight);
        EXPECT_EQ(canvas.At(5, 5), c.inside);
        // No background may show through, so the frame and face together have to cover the whole
        // rectangle.
        EXPECT_EQ(canvas.Count(kRed), 0);
    }
}

TEST(CDCControlPaintTest, CheckAndRadioMarksShowOnlyWhenChecked)
{
    for (UINT kind : {DFCS_BUTTONCHECK, DFCS_BUTTONRADIO})
    {
        SCOPED_TRACE(kind);
        PaintTestCanvas off(13, 13, kRed);
        PaintTestCanvas on(13, 13, kRed);
        CRect rect(0, 0, 13, 13);
        off.dc().DrawFrameControl(&rect, DFC_BUTTON, kind);
        on.dc().DrawFrameControl(&rect, DFC_BUTTON, kind | DFCS_CHECKED);
        // The empty box or circle contains no pure black, so the black counted on the other canvas
        // belongs to the mark alone.
        EXPECT_EQ(off.Count(kBlack), 0) << off.Dump();
        // A loose lower bound rather than an exact count, so the shape of the mark may change
        // without breaking the test.
        EXPECT_GT(on.Count(kBlack), 8) << on.Dump();
        EXPECT_EQ(off.At(6, 6), kWhite);
        // An inactive mark has to be drawn in the grey text colour instead of black, not left out.
        PaintTestCanvas grey(13, 13, kRed);
        grey.dc().DrawFrameControl(&rect, DFC_BUTTON, kind | DFCS_CHECKED | DFCS_INACTIVE);
        EXPECT_EQ(grey.Count(kBlack), 0);
        EXPECT_GT(grey.Count(GetSysColor(COLOR_GRAYTEXT)), 8) << grey.Dump();
    }
}

TEST(CDCControlPaintTest, FocusRectIsEveryOtherBorderPixel)
{
    PaintTestCanvas canvas(10, 8);
    const CRect rect(1, 1, 9, 7);
    canvas.dc().DrawFocusRect(&rect);
    EXPECT_EQ(canvas.At(1, 1), kBlack);
    EXPECT_EQ(canvas.At(2, 1), kWhite);
    EXPECT_EQ(canvas.At(3, 1), kBlack);
    EXPECT_EQ(canvas.At(4, 4), kWhite);
    // The box around all ink equals the rectangle, so the dots reach each of its four sides and
    // none falls outside.
    EXPECT_EQ(canvas.InkBox(), rect) << canvas.Dump();
    // The border of the 8 x 6 rectangle has 2 * 8 + 2 * 4 = 24 pixels, and half of them are 12.
    // Dots lie where x + y is even, which keeps the rhythm going round the corners.
    EXPECT_EQ(canvas.Count(kBlack), 12) << canvas.Dump();
}
